#include "editor/document.h"

Document::Document(QObject *parent) : QObject(parent)
{
    m_history.setUndoLimit(HistoryLimit);
    connect(&m_history, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

void Document::push(QUndoCommand *command)
{
    m_history.push(command);
}

void Document::replace(const SignTable &table, Section section, const QString &filePath, const QString &dataFolder,
                       const QByteArray &tail)
{
    m_history.clear();
    m_state.table = table;
    m_state.section = table.effectiveSection(section);
    m_state.selectedIndex = 0;
    m_state.tail = tail;
    const bool fileMoved = m_state.filePath != filePath || m_state.dataFolder != dataFolder;
    m_state.filePath = filePath;
    m_state.dataFolder = dataFolder;
    emit replaced();
    emit changed();
    if (fileMoved)
        emit fileChanged();
}

void Document::markSaved(const QString &filePath, const QString &dataFolder)
{
    const bool fileMoved = m_state.filePath != filePath || m_state.dataFolder != dataFolder;
    m_state.filePath = filePath;
    m_state.dataFolder = dataFolder;
    m_history.setClean();
    if (fileMoved)
        emit fileChanged();
}
