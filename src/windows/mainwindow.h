#pragma once

#include "editor/document.h"
#include "editor/facecommands.h"

#include <QMainWindow>
#include <QRect>

#include <memory>
#include <optional>

class EntryPanel;
class FaceMakerDialog;
class RollCutDialog;
class FindReplaceDialog;
class FileCommands;
class FileGuard;
class Host;
class NewDocumentDialog;
class PreviewWindow;
class QAction;
class QLabel;
class QMimeData;
class QPushButton;
class SettingsDialog;
class SignPositionWindow;

// The main window: the entry panel (the list of the section on view, the
// fields of the selected entries and the entry buttons), the settings
// buttons, the File and Edit menus. It owns the document and the three
// other windows, and shows whatever the document tells it changed.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(Host &host, QWidget *parent = nullptr);
    ~MainWindow() override;

    Document &document() { return m_document; }
    EntryPanel &entryPanel() { return *m_panel; }
    NewDocumentDialog &newDocumentDialog();
    FileCommands &fileCommands() { return *m_files; }
    // The recovery copy and the watch on the file.
    FileGuard &fileGuard() { return *m_guard; }
    // 表示の確認 once it has been opened.
    PreviewWindow *previewWindow() const { return m_previewWindow; }
    FindReplaceDialog *findReplaceDialog() const { return m_findReplaceDialog; }
    // Made on first use, then kept with what they hold for the rest of the
    // process; the main window shows sooner without them.
    SettingsDialog &settingsDialog();
    SignPositionWindow &signPositionWindow();
    FaceMakerDialog &faceMakerDialog();
    RollCutDialog &rollCutDialog();
    FaceCommands &faceCommands() { return m_faceCommands; }

    // What dragging the entries at positions within List1 carries.
    static QMimeData *entryDragData(const QList<int> &positions);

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
    void paintEvent(QPaintEvent *event) override;

private:
    void createControls(QWidget *client);
    // The file's name, with a mark while there is something to save.
    void showTitle();
    // The 編集 items that act on entries are enabled only where they act;
    // 貼り付け only where the clipboard holds faces or text.
    void enableEditItems();
    void enableEntryItems();
    void createMenus();
    // 幕画像の作成… for the selected entry, and all missing faces at once
    // behind a progress window that can stop them.
    void makeFace();
    void cutRoll();
    void makeMissingFaces();
    void showEntryMenu(const QPoint &position);
    // 表示の確認, made on first use and kept, and 幕の書き出し.
    void showPreview();
    // Opens a window of its own (表示の確認, 検索と置換) beside this one, over none of its controls where it can.
    void placeBeside(QWidget &window);
    void showFindReplace();

    Host &m_host;
    Document m_document;
    FaceCommands m_faceCommands;

    EntryPanel *m_panel = nullptr;
    QPushButton *m_positionsButton = nullptr;
    QPushButton *m_settingsButton = nullptr;
    QLabel *m_noticeLabel = nullptr;
    QAction *m_overwriteSaveAction = nullptr;
    QAction *m_saveUnderNameAction = nullptr; // Ctrl+S while there is no file
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_cutAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_selectAllAction = nullptr;
    QAction *m_makeFaceAction = nullptr;
    QAction *m_makeMissingFacesAction = nullptr;
    QAction *m_latinAction = nullptr;

    std::unique_ptr<SettingsDialog> m_settingsDialog;
    std::unique_ptr<SignPositionWindow> m_signPositionWindow;
    FaceMakerDialog *m_faceMakerDialog = nullptr; // a child window, made on first use
    RollCutDialog *m_rollCutDialog = nullptr; // likewise
    PreviewWindow *m_previewWindow = nullptr; // a window of its own, made on first use
    FindReplaceDialog *m_findReplaceDialog = nullptr; // likewise
    std::unique_ptr<FileCommands> m_files;
    std::unique_ptr<FileGuard> m_guard;
    // Where the client area stood and how large it was when last hidden.
    std::optional<QRect> m_hiddenAt;
    bool m_painted = false;
};
