#pragma once

#include <QObject>
#include <QString>

class Document;
class EntryFields;
class Host;

// The name typed for the entry selected alone and not stored yet: part of
// what is being edited, though no step of the history until it is stored.
// The name field tells it every text it holds; the document settles it
// before each of its changes (see Document::settleTypedName), so that no
// action can lose or misorder it: stored as 決定 stores it, or refused with
// the reason told, the text left as typed and the action stopped.
class TypedName final : public QObject
{
    Q_OBJECT

public:
    // How a refusal is told: at once, or once the click or key that led to
    // it is over (a box standing in the middle of a press would take its
    // release), and then once however often that event asked.
    enum class Telling { Now, AfterEvent };

    // The document settles through this one as long as it lives.
    TypedName(Document &document, EntryFields &fields, Host &host);
    ~TypedName() override;
    TypedName(const TypedName &) = delete;
    TypedName &operator=(const TypedName &) = delete;

    // What the name field holds, typed or shown, for the entry then
    // selected alone.
    void setText(const QString &text);
    const QString &text() const { return m_text; }

    // True while the text, in the form it would be stored, differs from the
    // stored name of the entry it was typed for, and that entry is still
    // the one selected alone, as it was.
    bool isPending() const;
    // Why the pending text cannot be stored; empty when it can, or when
    // nothing is pending.
    QString problem() const;

    // 決定: stores the text as the selected entry's name. False when the
    // name is refused (the user is told why) or no single entry that may be
    // named is selected. A name as stored already shows as stored.
    bool commit();
    // Stores a pending name as 決定 would; true when whatever is to follow
    // may go on. While the name is being stored, true at once.
    bool settle(Telling telling = Telling::Now);

signals:
    // The text or what it is pending against changed.
    void changed();

private:
    int oneEntryRow() const;
    bool store(int row, const QString &name);
    void tell(const QString &why, Telling telling);

    Document &m_document;
    EntryFields &m_fields;
    Host &m_host;
    QString m_text;
    // The entry the text was typed for: its row, its stored name and the
    // number of rows then. Rows added or removed make it another entry,
    // even at the same row with the same name.
    int m_row = -1;
    QString m_stored;
    int m_rowCount = -1;
    bool m_storing = false;
    bool m_tellQueued = false;
};
