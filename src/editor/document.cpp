/*
 * Keeps one sign table with its shown section, the selection in it, the file and data folder it
 * belongs to, and an undo history whose clean state is the modified flag. Edits enter the history
 * through push. A name being typed (the attached TypedName) must settle before undo, redo, a new
 * selection, another section or a new table; if it refuses, the step is not taken. Each section
 * remembers its own selection in m_left, restored when it is shown again. Signals follow each
 * change in a fixed order, and fileChanged fires only when the path or data folder differs.
 */
#include "editor/document.h"

#include "editor/editcommands.h"

#include <QAction>

#include <memory>

Document::Document(QObject *parent) : QObject(parent)
{
    m_history.setUndoLimit(HistoryLimit);
    // The history's clean state is the saved state, so a step away from it reports modified and
    // undoing back reports unmodified.
    connect(&m_history, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

Document::~Document()
{
    // The history, cleared as it goes, tells the menu items that follow it
    // nothing more about a document half gone.
    m_history.blockSignals(true);
}

QList<int> Document::selectedRows() const
{
    // Markers in the selection are skipped, so a selection of markers only gives an empty list.
    QList<int> rows;
    for (const int position : m_selection.positions) {
        if (isEntry(position))
            rows.append(rowOf(position));
    }
    return rows;
}

QList<int> Document::entryPositions() const
{
    // Table rows become positions in the shown list: with entry rows 5 and 7 and the shown rows
    // starting at 4, the answer is 1 and 3.
    QList<int> positions = m_table.entryRows(m_section);
    const int first = shownRows().first;
    for (int &position : positions)
        position -= first;
    return positions;
}

bool Document::push(DocumentCommand *command)
{
    // Owned here so that a refused command is deleted on return; QUndoStack::push runs an accepted
    // command's redo and keeps it.
    std::unique_ptr<DocumentCommand> owned(command);
    if (owned->isRefused())
        return false;
    m_history.push(owned.release());
    return true;
}

void Document::attach(TypedName *typedName)
{
    // Only the previous object's connections to this document are cut; typedNameChanged is emitted
    // even when the same or no object is attached.
    if (m_typedName)
        disconnect(m_typedName, nullptr, this, nullptr);
    m_typedName = typedName;
    if (m_typedName)
        connect(m_typedName, &TypedName::changed, this, &Document::typedNameChanged);
    emit typedNameChanged();
}

bool Document::settleTypedName(TypedName::Telling telling)
{
    // With nothing attached there is nothing pending, so the step may go on.
    return !m_typedName || m_typedName->settle(telling);
}

void Document::undo()
{
    if (settleTypedName())
        m_history.undo();
}

void Document::redo()
{
    if (settleTypedName())
        m_history.redo();
}

namespace {

// The step follows the access letter, so that the letter stands where it
// stands in every menu.
QString stepText(const QString &caption, const QString &step)
{
    return step.isEmpty() ? caption : caption + QStringLiteral(": ") + step;
}

} // namespace

QAction *Document::createUndoAction(QObject *parent)
{
    auto *action = new QAction(parent);
    // A name typed and not stored is the newest step: undo takes it back
    // (stored first, so that redo brings it again).
    const auto show = [this, action] {
        const bool typing = isNamePending();
        action->setEnabled(typing || m_history.canUndo());
        action->setText(stepText(QStringLiteral("元に戻す(&U)"),
                                 typing                    ? QStringLiteral("名前の変更")
                                     : m_history.canUndo() ? m_history.undoText()
                                                           : QString()));
    };
    connect(&m_history, &QUndoStack::indexChanged, action, show);
    connect(&m_history, &QUndoStack::cleanChanged, action, show);
    connect(this, &Document::typedNameChanged, action, show);
    connect(this, &Document::changed, action, show);
    show();
    connect(action, &QAction::triggered, this, &Document::undo);
    return action;
}

QAction *Document::createRedoAction(QObject *parent)
{
    auto *action = new QAction(parent);
    // Nothing is redone past a name being typed.
    const auto show = [this, action] {
        // A pending name disables redo, since its undo would store it first and make it the newest
        // step.
        const bool canRedo = !isNamePending() && m_history.canRedo();
        action->setEnabled(canRedo);
        action->setText(stepText(QStringLiteral("やり直し(&R)"), canRedo ? m_history.redoText() : QString()));
    };
    connect(&m_history, &QUndoStack::indexChanged, action, show);
    connect(&m_history, &QUndoStack::cleanChanged, action, show);
    connect(this, &Document::typedNameChanged, action, show);
    connect(this, &Document::changed, action, show);
    show();
    connect(action, &QAction::triggered, this, &Document::redo);
    return action;
}

EntrySelection Document::normalized(const EntrySelection &selection) const
{
    // Positions are checked against the shown list, so the result depends on the current section.
    const int count = shownCount();
    EntrySelection kept;
    bool entries = false;
    for (const int position : selection.positions) {
        if (position < 0 || position >= count)
            continue;
        kept.positions.append(position);
        entries = entries || isEntry(position);
    }
    // Entries win over markers: with 5 shown positions and {2, 7, 3}, where 2 is an entry and 3 a
    // marker, 7 is out of range, 3 is dropped, and {2} is kept.
    if (entries) {
        kept.positions.removeIf([this](int position) { return !isEntry(position); });
    } else if (kept.positions.size() > 1) {
        // Markers only (a file with one inside a section): the one the keys
        // are on, else the first.
        const int marker = kept.contains(selection.current) ? selection.current : kept.first();
        kept.positions = {marker};
    }
    // An out-of-range current falls to the last kept position.
    kept.current = selection.current >= 0 && selection.current < count ? selection.current : kept.last();
    return kept;
}

bool Document::select(const EntrySelection &selection, TypedName::Telling telling)
{
    // The selection is rebuilt and normalized before the comparison, so two spellings of the same
    // selection count as equal.
    const EntrySelection kept = normalized(EntrySelection::of(selection.positions, selection.current));
    // Staying on the entry is not leaving it: what is typed stays typed.
    if (kept.isEmpty() || kept == m_selection)
        return true;
    if (!settleTypedName(telling))
        return false;
    m_selection = kept;
    emit selectionChanged();
    emit changed();
    return true;
}

void Document::switchSection(Section section)
{
    // The leaving section's selection is stored before m_section changes, keyed by the old
    // section.
    m_left[size_t(m_section)] = m_selection;
    m_section = section;
    // Only as much of it as the list still holds.
    const EntrySelection left = m_left[size_t(section)];
    m_selection = left.isEmpty() ? EntrySelection::one(0) : left;
    emit sectionShown();
    // A remembered selection may point past a list that has since shrunk; if none of it survives,
    // the first position is taken.
    m_selection = normalized(m_selection);
    if (m_selection.isEmpty())
        m_selection = normalized(EntrySelection::one(0));
}

bool Document::showSection(Section section)
{
    // The section is mapped first, so asking for one that resolves to the shown section changes
    // nothing and settles nothing.
    section = m_table.effectiveSection(section);
    if (section == m_section)
        return true;
    if (!settleTypedName())
        return false;
    emit sectionAboutToBeShown();
    switchSection(section);
    emit selectionChanged();
    emit changed();
    return true;
}

void Document::setPlace(Section section, const EntrySelection &selection)
{
    // No typed name is settled here, unlike showSection.
    section = m_table.effectiveSection(section);
    if (section != m_section) {
        emit sectionAboutToBeShown();
        switchSection(section);
    }
    // A place past the list's end (the last entry removed) falls on its
    // last item, the end marker.
    const int count = shownCount();
    EntrySelection kept;
    for (const int position : selection.positions)
        kept.positions.append(qBound(0, position, qMax(0, count - 1)));
    kept = normalized(EntrySelection::of(kept.positions, qMin(selection.current, count - 1)));
    if (kept != m_selection) {
        m_selection = kept;
        emit selectionChanged();
    }
}

bool Document::replace(const SignTable &table, Section section, const QString &filePath, const QString &dataFolder,
                       const QByteArray &tail)
{
    if (!settleTypedName())
        return false;
    // The old table's steps cannot apply to the new one, so the history goes before the table is
    // swapped.
    m_history.clear();
    emit sectionAboutToBeShown();
    m_table = table;
    m_section = table.effectiveSection(section);
    // Remembered selections belong to the old table and are dropped.
    m_left = {};
    m_selection = normalized(EntrySelection::one(0));
    m_tail = tail;
    const bool fileMoved = m_filePath != filePath || m_dataFolder != dataFolder;
    m_filePath = filePath;
    m_dataFolder = dataFolder;
    emit replaced();
    emit sectionShown();
    emit headerChanged();
    emit selectionChanged();
    emit changed();
    if (fileMoved)
        emit fileChanged();
    return true;
}

void Document::markSaved(const QString &filePath, const QString &dataFolder)
{
    const bool fileMoved = m_filePath != filePath || m_dataFolder != dataFolder;
    m_filePath = filePath;
    m_dataFolder = dataFolder;
    // Marking clean sends modifiedChanged(false) through the connection set up in the constructor,
    // if the history was not already clean.
    m_history.setClean();
    if (fileMoved)
        emit fileChanged();
}
