#pragma once

#include <QWidget>

class Host;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct EditorState;

// The overall settings dialog: background picture, the face numbers shown
// first and, for split tables, roll sign or LED display. It works on its
// own controls and writes the header items back only on 決定.
class Zsettei : public QWidget
{
    Q_OBJECT

public:
    Zsettei(EditorState &state, Host &host, QWidget &mainWindow);

    // Fills the dialog from the table, disables the main window and shows
    // the dialog.
    void open();

    // The background picture as it will be stored ("\name"); kept between
    // openings.
    QString storedBackground() const { return m_text2; }

protected:
    // A close request from the window system is taken as もどる.
    void closeEvent(QCloseEvent *event) override;

private:
    void browse();
    void accept();
    void back();
    void handBack();

    EditorState &m_state;
    Host &m_host;
    QWidget &m_mainWindow;
    QString m_text2;
    // What m_text2 held once the dialog was filled: もどる puts it back, so
    // a browse the user backed out of is never stored by a later 決定.
    QString m_text2AtOpen;

    QLineEdit *m_text1 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QGroupBox *m_frame3 = nullptr;
    QRadioButton *m_option1 = nullptr;
    QRadioButton *m_option2 = nullptr;
};
