#include "editor/document.h"

#include "editor/editcommands.h"

#include <memory>

Document::Document(QObject *parent) : QObject(parent)
{
    m_history.setUndoLimit(HistoryLimit);
    connect(&m_history, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

QList<int> Document::selectedRows() const
{
    QList<int> rows;
    for (const int position : m_selection.positions) {
        if (isEntry(position))
            rows.append(rowOf(position));
    }
    return rows;
}

QList<int> Document::entryPositions() const
{
    QList<int> positions = m_table.entryRows(m_section);
    const int first = shownRows().first;
    for (int &position : positions)
        position -= first;
    return positions;
}

bool Document::push(DocumentCommand *command)
{
    std::unique_ptr<DocumentCommand> owned(command);
    if (owned->isRefused())
        return false;
    m_history.push(owned.release());
    return true;
}

EntrySelection Document::normalized(const EntrySelection &selection) const
{
    const int count = shownCount();
    EntrySelection kept;
    bool entries = false;
    for (const int position : selection.positions) {
        if (position < 0 || position >= count)
            continue;
        kept.positions.append(position);
        entries = entries || isEntry(position);
    }
    if (entries) {
        kept.positions.removeIf([this](int position) { return !isEntry(position); });
    } else if (kept.positions.size() > 1) {
        // Markers only (a file with one inside a section): the one the keys
        // are on, else the first.
        const int marker = kept.contains(selection.current) ? selection.current : kept.first();
        kept.positions = {marker};
    }
    kept.current = selection.current >= 0 && selection.current < count ? selection.current : kept.last();
    return kept;
}

void Document::select(const EntrySelection &selection)
{
    const EntrySelection kept = normalized(EntrySelection::of(selection.positions, selection.current));
    if (kept.isEmpty() || kept == m_selection)
        return;
    m_selection = kept;
    emit selectionChanged();
    emit changed();
}

void Document::switchSection(Section section)
{
    m_left[size_t(m_section)] = m_selection;
    m_section = section;
    // Only as much of it as the list still holds.
    const EntrySelection left = m_left[size_t(section)];
    m_selection = left.isEmpty() ? EntrySelection::one(0) : left;
    emit sectionShown();
    m_selection = normalized(m_selection);
    if (m_selection.isEmpty())
        m_selection = normalized(EntrySelection::one(0));
}

void Document::showSection(Section section)
{
    section = m_table.effectiveSection(section);
    if (section == m_section)
        return;
    emit sectionAboutToBeShown();
    switchSection(section);
    emit selectionChanged();
    emit changed();
}

void Document::setPlace(Section section, const EntrySelection &selection)
{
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

void Document::replace(const SignTable &table, Section section, const QString &filePath, const QString &dataFolder,
                       const QByteArray &tail)
{
    m_history.clear();
    emit sectionAboutToBeShown();
    m_table = table;
    m_section = table.effectiveSection(section);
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
}

void Document::markSaved(const QString &filePath, const QString &dataFolder)
{
    const bool fileMoved = m_filePath != filePath || m_dataFolder != dataFolder;
    m_filePath = filePath;
    m_dataFolder = dataFolder;
    m_history.setClean();
    if (fileMoved)
        emit fileChanged();
}
