#include "editor/typedname.h"

#include "editor/document.h"
#include "editor/editcommands.h"
#include "editor/entryfields.h"
#include "host/host.h"
#include "signdata/cp932.h"
#include "signdata/facename.h"

#include <QScopedValueRollback>
#include <QTimer>

TypedName::TypedName(Document &document, EntryFields &fields, Host &host)
    : m_document(document),
      m_fields(fields),
      m_host(host)
{
    m_document.attach(this);
}

TypedName::~TypedName()
{
    m_document.attach(nullptr);
}

int TypedName::oneEntryRow() const
{
    const QList<int> rows = m_document.selectedRows();
    return rows.size() == 1 ? rows.constFirst() : -1;
}

void TypedName::setText(const QString &text)
{
    m_text = text;
    m_row = oneEntryRow();
    m_stored = m_row >= 0 ? m_document.table().row(m_row).name : QString();
    m_rowCount = m_document.table().rowCount();
    emit changed();
}

bool TypedName::isPending() const
{
    if (m_row < 0 || m_row != oneEntryRow() || m_document.table().rowCount() != m_rowCount)
        return false;
    const QString &stored = m_document.table().row(m_row).name;
    return stored == m_stored && stored != Cp932::windowsForm(m_text);
}

QString TypedName::problem() const
{
    return isPending() ? FaceName::problem(Cp932::windowsForm(m_text)) : QString();
}

bool TypedName::commit()
{
    const int row = oneEntryRow();
    if (row < 0)
        return false;
    // Stored as the file will read it back, in Windows's characters.
    const QString name = Cp932::windowsForm(m_text);
    if (const QString problem = FaceName::problem(name); !problem.isEmpty()) {
        m_host.notify(problem);
        return false;
    }
    if (m_document.table().row(row).name == name) {
        // Nothing changes, but the field shows the name as stored.
        m_fields.showStoredName();
        return true;
    }
    return store(row, name);
}

bool TypedName::settle(Telling telling)
{
    if (m_storing || !isPending())
        return true;
    if (const QString why = problem(); !why.isEmpty()) {
        tell(why, telling);
        return false;
    }
    return store(m_row, Cp932::windowsForm(m_text));
}

bool TypedName::store(int row, const QString &name)
{
    // The edit that stores it is itself a change of the document, which
    // would settle this name first.
    const QScopedValueRollback storing(m_storing, true);
    if (!m_document.push(new ChangeRowItems(m_document, QStringLiteral("名前の変更"), row, &SignRow::name, name)))
        return false;
    // Typed for the entry as it now stands: an undo that takes the name
    // back does not make the text pending again.
    m_row = row;
    m_stored = name;
    m_rowCount = m_document.table().rowCount();
    emit changed();
    return true;
}

void TypedName::tell(const QString &why, Telling telling)
{
    if (telling == Telling::Now) {
        m_host.notify(why);
        return;
    }
    // The view may ask more than once for one key; the user is told once,
    // of the name as it then stands.
    if (m_tellQueued)
        return;
    m_tellQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_tellQueued = false;
        if (const QString stillWhy = problem(); !stillWhy.isEmpty())
            m_host.notify(stillWhy);
    });
}
