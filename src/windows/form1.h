#pragma once

#include "editorstate.h"
#include "entrycommands.h"
#include "entrylist.h"
#include "entryview.h"

#include <QMainWindow>

#include <memory>

class FileCommands;
class Gatyo;
class Host;
class Newf;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Zsettei;

// The main window: the entry list of the section on view, the fields of the
// selected entry, the entry and settings buttons and the File menu. It owns
// the editor state and the three other windows.
class Form1 : public QMainWindow, public EntryView
{
    Q_OBJECT

public:
    explicit Form1(Host &host, QWidget *parent = nullptr);
    ~Form1() override;

    EditorState &state() { return m_state; }
    EntryList &entryList() { return m_list; }
    Newf &newf() { return *m_newf; }
    FileCommands &fileCommands() { return *m_files; }
    // Made on first use, then kept with what they hold for the rest of the
    // process; the main window shows sooner without them.
    Zsettei &zsettei();
    Gatyo &gatyo();

    void clearEntries() override;
    void addEntry(const QString &text) override;
    void setEntry(int index, const QString &text) override;
    int entryCount() const override;
    void highlightEntry(int index) override;
    void showName(const QString &name) override;
    void showPicture(const QString &picture) override;
    void showDirection(const QString &label) override;
    QString shownPicture() const override;
    void setEditingEnabled(bool enabled) override;

protected:
    // A close request from the window system asks the exit question.
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls(QWidget *client);
    void createMenu();

    Host &m_host;
    EditorState m_state;
    EntryList m_list;
    EntryCommands m_commands;

    QPushButton *m_tsuika = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_command4 = nullptr;
    QLineEdit *m_jidoS = nullptr;
    QListWidget *m_list2 = nullptr;
    QListWidget *m_list1 = nullptr;
    QLineEdit *m_komeH = nullptr;
    QPushButton *m_komeK = nullptr;
    QLabel *m_label1 = nullptr;
    QPushButton *m_picS = nullptr;
    QLabel *m_label2 = nullptr;
    QAction *m_uhozonf = nullptr;

    std::unique_ptr<Newf> m_newf;
    std::unique_ptr<Zsettei> m_zsettei;
    std::unique_ptr<Gatyo> m_gatyo;
    std::unique_ptr<FileCommands> m_files;
};
