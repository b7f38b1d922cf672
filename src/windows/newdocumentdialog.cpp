/*
 * Builds the 新規作成 dialog as a fixed-size window of three buttons, each of which emits chosen with
 * its own Choice. The dialog neither hides nor acts by itself; whoever listens decides. Focus goes
 * to the first button each time it is shown, and a close from the window system becomes Cancel.
 */
#include "windows/newdocumentdialog.h"

#include "controls/controls.h"
#include "controls/keyboard.h"
#include "controls/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

NewDocumentDialog::NewDocumentDialog(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("newf"));
    setWindowTitle(QStringLiteral("新規作成"));
    setGeometry(Twips::rect(3015, 3270, 3735, 975));
    setFixedSize(size());

    Controls::label(this, "Label1", "表示方式を選択してください", Twips::rect(120, 120, 3495, 255));

    struct Button
    {
        const char *name;
        const char *caption;
        int left;
        Choice choice;
    };
    const Button buttons[] = {{"Command1", "単体表示", 120, Single},
                              {"Command2", "分割表示", 1320, Split},
                              {"Command3", "キャンセル", 2520, Cancel}};
    QList<QWidget *> order;
    for (const Button &b : buttons) {
        QPushButton *button = Controls::button(this, b.name, b.caption, Twips::rect(b.left, 480, 1100, 375));
        // The choice is copied out of b, because b refers into a local array that is gone once the
        // constructor returns.
        const Choice choice = b.choice;
        connect(button, &QPushButton::clicked, this, [this, choice] { emit chosen(choice); });
        order.append(button);
    }
    Controls::setTabOrder(order);
    m_first = order.constFirst();
    // Esc is キャンセル.
    Controls::bindEscape(*this, *static_cast<QPushButton *>(order.constLast()));
}

void NewDocumentDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_first->setFocus();
}

void NewDocumentDialog::closeEvent(QCloseEvent *event)
{
    // Ignored, the window stays open until a listener to chosen hides it.
    event->ignore();
    emit chosen(Cancel);
}
