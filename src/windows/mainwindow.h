#pragma once

#include "editor/document.h"
#include "editor/entrycommands.h"
#include "editor/entrylist.h"
#include "editor/entryview.h"
#include "editor/facecommands.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class EntryListWidget;
class EntryPictureTip;
class FaceMakerDialog;
class FileCommands;
class Host;
class NewDocumentDialog;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QPushButton;
class SettingsDialog;
class SignPositionWindow;

// The main window: the entry list of the section on view, the fields of the
// selected entry, the entry and settings buttons, the File and Edit menus.
// It owns the document and the three other windows, and shows whatever the
// document tells it changed.
class MainWindow : public QMainWindow, public EntryView
{
    Q_OBJECT

public:
    explicit MainWindow(Host &host, QWidget *parent = nullptr);
    ~MainWindow() override;

    Document &document() { return m_document; }
    EditorState &state() { return m_document.state(); }
    EntryList &entryList() { return m_entryList; }
    NewDocumentDialog &newDocumentDialog() { return *m_newDocumentDialog; }
    FileCommands &fileCommands() { return *m_files; }
    // Made on first use, then kept with what they hold for the rest of the
    // process; the main window shows sooner without them.
    SettingsDialog &settingsDialog();
    SignPositionWindow &signPositionWindow();
    FaceMakerDialog &faceMakerDialog();
    FaceCommands &faceCommands() { return m_faceCommands; }

    void clearEntries() override;
    void addEntry(const QString &text) override;
    void setEntry(int index, const QString &text) override;
    int entryCount() const override;
    void highlightEntry(int index) override;
    void showName(const QString &name) override;
    void showPicture(const QString &picture) override;
    void showDirection(const QString &text, int code) override;
    void setEditingEnabled(bool enabled) override;

    // What dragging the entry at viewIndex within List1 carries.
    static QMimeData *entryDragData(int viewIndex);

    // Hidden while 新規作成 or 位置調整 is open, the window comes back where
    // it stood: the window manager would place it anew.
    void setVisible(bool visible) override;

protected:
    // A close request from the window system does what 終了 does.
    void closeEvent(QCloseEvent *event) override;
    // A single sign data file dropped anywhere on the window opens.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Undo and redo keys in the two text fields.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls(QWidget *client);
    // Commits a name typed in komeH and not yet stored, as 決定 would;
    // false when it was refused, and whatever was to follow must not.
    bool finishTyping();
    // The file's name, with a mark while there is something to save.
    void showTitle();
    // データ追加, 削除 and 種別／行先切り替え are enabled only where they act.
    void enableEntryButtons();
    void createMenus();
    void filesDroppedOnList(const QMimeData *mime);
    // 幕画像の作成… for the selected entry, and all missing faces at once
    // behind a progress window that can stop them.
    void makeFace();
    void makeMissingFaces();
    void showEntryMenu(const QPoint &position);

    Host &m_host;
    Document m_document;
    EntryList m_entryList;
    EntryCommands m_entryCommands;
    FaceCommands m_faceCommands;

    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_positionsButton = nullptr;
    QPushButton *m_settingsButton = nullptr;
    QPushButton *m_switchViewButton = nullptr;
    QLineEdit *m_directionField = nullptr;
    QListWidget *m_directionList = nullptr;
    EntryListWidget *m_entryListWidget = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_commitNameButton = nullptr;
    QLabel *m_pictureLabel = nullptr;
    QPushButton *m_pictureButton = nullptr;
    QLabel *m_noticeLabel = nullptr;
    QAction *m_overwriteSaveAction = nullptr;
    QAction *m_saveUnderNameAction = nullptr; // Ctrl+S while there is no file
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_makeFaceAction = nullptr;
    QAction *m_makeMissingFacesAction = nullptr;
    EntryPictureTip *m_pictureTip = nullptr;
    // A refused name keeps the user on its entry: the highlight is put back
    // once the click or key that moved it is over.
    bool m_stayQueued = false;

    NewDocumentDialog *m_newDocumentDialog = nullptr; // a child window
    std::unique_ptr<SettingsDialog> m_settingsDialog;
    std::unique_ptr<SignPositionWindow> m_signPositionWindow;
    FaceMakerDialog *m_faceMakerDialog = nullptr; // a child window, made on first use
    std::unique_ptr<FileCommands> m_files;
    std::optional<QPoint> m_hiddenAt; // where the window stood when last hidden
};
