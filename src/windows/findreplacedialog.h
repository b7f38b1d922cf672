#pragma once

#include "editor/namereplace.h"

#include <QDialog>

class Document;
class Host;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// 検索と置換: text found and replaced in the names of the section on view,
// beside the main window (not modal), so that the list and every block
// action stay at hand: すべて選択 leaves the matches selected for them.
class FindReplaceDialog final : public QDialog
{
    Q_OBJECT

public:
    FindReplaceDialog(Document &document, Host &host, QWidget *parent);

    // Shows the window with the focus in 検索する文字, its text selected.
    void present();

    // Each searches or changes the list as it stands; the buttons, Enter and
    // F3 begin them as a user's action, a name being typed in the main
    // window settled first.
    void findNext();
    void selectAll();
    void replaceSelected();
    void replaceAll();

private:
    NameReplace::Search search() const;
    bool mayGoOn();
    void enableButtons();
    QString notFound() const;
    void tellReplaced(int count);

    Document &m_document;
    NameReplace m_replace;
    QLineEdit *m_findEdit;
    QLineEdit *m_replaceEdit;
    QCheckBox *m_includeNumber;
    QPushButton *m_findNextButton;
    QPushButton *m_selectAllButton;
    QPushButton *m_replaceButton;
    QPushButton *m_replaceAllButton;
    // What the last button found or did, in the window rather than a box.
    QLabel *m_result;
};
