#pragma once

#include "editor/entrycommands.h"
#include "editor/entryfields.h"
#include "editor/entrylistmodel.h"
#include "editor/entryview.h"

#include <QWidget>

#include <optional>

class Document;
class EntryListWidget;
class EntryPictureTip;
class Host;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QPushButton;

// The entries of the section on view, as the main window shows them: List1
// with its model, the fields of the selected entries (komeH, jidoS, List2,
// Label1) and the buttons that edit entries (データ追加, 削除, 決定, 画像,
// 種別／行先切り替え). It lies over the main window's client area, its
// controls where the window's layout puts them, and follows the document.
class EntryPanel final : public QWidget, public EntryView
{
    Q_OBJECT

public:
    EntryPanel(Document &document, Host &host, QWidget *parent);
    ~EntryPanel() override;

    EntryListModel &model() { return m_model; }
    EntryFields &fields() { return m_fields; }
    EntryCommands &commands() { return m_commands; }
    EntryListWidget &list() { return *m_list; }
    EntryPictureTip &pictureTip() { return *m_pictureTip; }

    // The size of the main window's client area the controls are laid out
    // for, and the least it can be.
    static QSize openingSize();

    // The panel's controls and the main window's two settings buttons in
    // the order Tab passes them.
    QList<QWidget *> tabOrder(QWidget *positionsButton, QWidget *settingsButton) const;
    QPushButton *addButton() const { return m_addButton; }

    // Commits a name typed in komeH and not yet stored, as 決定 would;
    // false when it was refused, and whatever was to follow must not.
    bool finishTyping();
    // True while komeH holds a name that differs from the stored one.
    bool isNamePending() const;
    // That name as it would be stored; nothing when none is pending.
    std::optional<QString> pendingName() const;

    // A sign data file dropped alone on the list, to be opened.
    std::function<void(const QString &path)> openDataFile;

    // Makes the entry under position of List1 the one the entry menu acts
    // on, as a click would, unless it is among the selected ones already;
    // false when the user is kept where he is (a typed name refused) or
    // there is no entry there.
    bool selectForMenu(const QPoint &position);

    void showName(const QString &name) override;
    void showPicture(const QString &picture) override;
    void showDirection(const QString &text, int code) override;
    void setEditingEnabled(bool enabled) override;
    void setNameEditable(bool editable) override;

signals:
    // What komeH holds changed, typed or shown.
    void typedNameChanged();

protected:
    // Esc, and the undo and redo keys, in the two text fields.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void connectControls();
    // Follows the document after each change.
    void follow();
    // データ追加, 削除 and 種別／行先切り替え are enabled only where they act.
    void enableEntryButtons();
    // The user leaves the selected entries for next; false keeps him there.
    bool mayLeave();
    void filesDroppedOnList(const QMimeData *mime);
    // Label1 shows the picture name as much as fits, from its end.
    void showPictureName();

    Document &m_document;
    Host &m_host;
    EntryListModel m_model;
    EntryFields m_fields;
    EntryCommands m_commands;

    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_switchViewButton = nullptr;
    QLineEdit *m_directionField = nullptr;
    QListWidget *m_directionList = nullptr;
    EntryListWidget *m_list = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_commitNameButton = nullptr;
    QLabel *m_pictureLabel = nullptr;
    QString m_pictureName; // all of what Label1 shows
    QPushButton *m_pictureButton = nullptr;
    EntryPictureTip *m_pictureTip = nullptr;
    // A refused name keeps the user on its entry: the highlight is put back
    // once the click or key that moved it is over.
    bool m_stayQueued = false;
};
