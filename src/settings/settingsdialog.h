#pragma once

#include <QPointer>
#include <QWidget>

class Host;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Document;

// The overall settings dialog: background picture, the face numbers shown
// first and, for split tables, roll sign or LED display. It works on its
// own controls and writes the header items back only on 決定, as one edit
// of the document.
class SettingsDialog : public QWidget
{
    Q_OBJECT

public:
    SettingsDialog(Document &document, Host &host, QWidget &mainWindow);

    // Fills the dialog from the table, disables the main window and shows
    // the dialog.
    void open();

    // The background picture as it will be stored ("\name"); kept between
    // openings.
    QString storedBackground() const { return m_storedBackground; }

protected:
    // A close request from the window system is taken as もどる.
    void closeEvent(QCloseEvent *event) override;

private:
    void browse();
    void accept();
    void back();
    void handBack();

    Document &m_document;
    Host &m_host;
    QWidget &m_mainWindow;
    QString m_storedBackground;
    // What m_storedBackground held once the dialog was filled: もどる puts it back, so
    // a browse the user backed out of is never stored by a later 決定.
    QString m_storedBackgroundAtOpen;

    QPointer<QWidget> m_returnFocus; // the main window's control that had the focus
    QLineEdit *m_backgroundEdit = nullptr;
    QComboBox *m_startTypeCombo = nullptr;
    QComboBox *m_startDestinationCombo = nullptr;
    QGroupBox *m_displayFrame = nullptr;
    QRadioButton *m_ledOption = nullptr;
    QRadioButton *m_rollSignOption = nullptr;
};
