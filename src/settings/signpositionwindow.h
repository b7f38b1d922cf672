#pragma once

#include <QStringList>
#include <QWidget>

class Host;
class QLabel;
class QPushButton;
struct EditorState;

// The sign position window: the background picture with the type and
// destination sign pictures over it, moved in twips by the arrow buttons
// and stored in pixels on 決定.
class SignPositionWindow : public QWidget
{
    Q_OBJECT

public:
    // The working list: type sign left and top, destination sign left and
    // top, horizontal and vertical step, all in twips.
    enum WorkItem { TypeX, TypeY, DestinationX, DestinationY, StepX, StepY };

    SignPositionWindow(EditorState &state, Host &host, QWidget &mainWindow);

    // Places the signs from the table and loads the pictures; shows the
    // window in place of the main window, or tells the user which picture
    // is missing and stays on the main window.
    void open();

    const QStringList &workingList() const { return m_list1; }

protected:
    // A close request from the window system is taken as もどる.
    void closeEvent(QCloseEvent *event) override;

private:
    void move(WorkItem position, WorkItem step, int sign);
    void toggleStep();
    void accept();
    void back();
    void place();
    bool load(const QString &storedName, QLabel *area, bool sizeToPicture);

    EditorState &m_state;
    Host &m_host;
    QWidget &m_mainWindow;

    QStringList m_list1{"0", "580", "2120", "580", "10", "10"};
    // Which of the four positions the user moved since the window opened;
    // the others go back to the table exactly as they were.
    bool m_moved[4] = {};

    QLabel *m_background = nullptr;
    QLabel *m_typeSign = nullptr;
    QLabel *m_destinationSign = nullptr;
    QPushButton *m_stepButton = nullptr;
    QList<QPushButton *> m_typeArrows;
};
