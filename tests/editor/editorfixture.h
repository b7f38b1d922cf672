#pragma once

#include "editor/document.h"
#include "editor/entrycommands.h"
#include "editor/entryfields.h"
#include "editor/entrylistmodel.h"
#include "editor/fakeview.h"
#include "editor/typedname.h"
#include "host/fakehost.h"

// The editor with its list and fields shown, following its document as the
// main window does.
struct Editor
{
    Document document;
    FakeView view;
    FakeHost host;
    EntryListModel model{document};
    EntryFields fields{document, view};
    TypedName typedName{document, fields, host};
    EntryCommands commands{document, host};

    explicit Editor(const SignTable &table, Section section = Section::Destinations, int selected = 0)
    {
        QObject::connect(&document, &Document::replaced, [this] { fields.forgetShownEntry(); });
        QObject::connect(&document, &Document::changed, [this] { fields.refresh(); });
        document.replace(table, section, QString(), QString(), QByteArray());
        select(selected);
    }

    const SignTable &table() const { return document.table(); }
    // A name typed in the name field, then 決定.
    bool commitName(const QString &typed)
    {
        typedName.setText(typed);
        return typedName.commit();
    }
    void select(int position) { document.select(EntrySelection::one(position)); }
    int selected() const { return document.selection().first(); }
    void switchView()
    {
        document.showSection(document.section() == Section::Destinations ? Section::Types : Section::Destinations);
    }
    // Replaces the table, keeping the section and the selection where they
    // can stand: a file changed behind the editor, as a fixture would.
    void load(const SignTable &table)
    {
        const EntrySelection selection = document.selection();
        document.replace(table, document.section(), QString(), QString(), QByteArray());
        document.select(selection);
    }

    // The list as the model shows it, and the items its selection model
    // highlights.
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < model.rowCount(); ++i)
            texts.append(model.index(i).data().toString());
        return texts;
    }
    QList<int> highlights()
    {
        QList<int> rows;
        for (const QModelIndex &index : model.selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    int highlighted()
    {
        const QList<int> rows = highlights();
        return rows.isEmpty() ? -1 : rows.constFirst();
    }
};
