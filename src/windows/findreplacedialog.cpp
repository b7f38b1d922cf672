/*
 * Builds the non-modal 検索と置換 window over a NameReplace, which does the finding and replacing in
 * the document. The four action buttons, F3 and Enter in the find field are joined through the
 * document's connectAction; each handler hands NameReplace the current search, the find text and
 * whether the leading number counts, and shows the result or a not-found line in the result label.
 * The action buttons stay disabled while the find field is empty, and each handler checks that
 * again.
 */
#include "windows/findreplacedialog.h"

#include "controls/keyboard.h"
#include "editor/document.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(Document &document, Host &host, QWidget *parent)
    : QDialog(parent),
      m_document(document),
      m_replace(document, host),
      m_findEdit(new QLineEdit(this)),
      m_replaceEdit(new QLineEdit(this)),
      m_includeNumber(new QCheckBox(QStringLiteral("先頭の番号も含める"), this)),
      m_findNextButton(new QPushButton(QStringLiteral("次を検索(&N)"), this)),
      m_selectAllButton(new QPushButton(QStringLiteral("すべて選択(&S)"), this)),
      m_replaceButton(new QPushButton(QStringLiteral("置換(&R)"), this)),
      m_replaceAllButton(new QPushButton(QStringLiteral("すべて置換(&A)"), this)),
      m_result(new QLabel(this))
{
    setObjectName(QStringLiteral("kensaku"));
    setWindowTitle(QStringLiteral("検索と置換"));
    setModal(false);
    m_findEdit->setObjectName(QStringLiteral("kensakuT"));
    m_replaceEdit->setObjectName(QStringLiteral("chikanT"));
    m_includeNumber->setObjectName(QStringLiteral("bangouC"));
    m_findNextButton->setObjectName(QStringLiteral("tsugiB"));
    m_selectAllButton->setObjectName(QStringLiteral("subeteB"));
    m_replaceButton->setObjectName(QStringLiteral("chikanB"));
    m_replaceAllButton->setObjectName(QStringLiteral("subechikanB"));
    auto *closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton->setObjectName(QStringLiteral("tojiruB"));

    // Labels go in column 0 and fields in column 1; the result label spans both columns in row 3,
    // and the stretch in row 4 keeps everything at the top.
    auto *fields = new QGridLayout;
    auto *findLabel = new QLabel(QStringLiteral("検索する文字"), this);
    auto *replaceLabel = new QLabel(QStringLiteral("置換後の文字"), this);
    findLabel->setBuddy(m_findEdit);
    replaceLabel->setBuddy(m_replaceEdit);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_findEdit, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(m_replaceEdit, 1, 1);
    fields->addWidget(m_includeNumber, 2, 1);
    m_result->setObjectName(QStringLiteral("kekkaL"));
    fields->addWidget(m_result, 3, 0, 1, 2);
    fields->setRowStretch(4, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button :
         {m_findNextButton, m_selectAllButton, m_replaceButton, m_replaceAllButton, closeButton}) {
        // Enter in a field presses nothing by itself; the desktop keys press
        // the focused button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    // 460 pixels wide, as tall as the layout asks.
    resize(460, sizeHint().height());

    // The four action buttons go through connectAction; 閉じる only closes the window and uses a
    // plain connect.
    m_document.connectAction(m_findNextButton, &QPushButton::clicked, this, [this] { findNext(); });
    m_document.connectAction(m_selectAllButton, &QPushButton::clicked, this, [this] { selectAll(); });
    m_document.connectAction(m_replaceButton, &QPushButton::clicked, this, [this] { replaceSelected(); });
    m_document.connectAction(m_replaceAllButton, &QPushButton::clicked, this, [this] { replaceAll(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // F3 repeats 次を検索 while this window has focus.
    auto *findAgain = new QShortcut(QKeySequence(Qt::Key_F3), this);
    m_document.connectAction(findAgain, &QShortcut::activated, this, [this] { findNext(); });
    connect(m_findEdit, &QLineEdit::textChanged, this, &FindReplaceDialog::enableButtons);
    m_document.connectAction(m_findEdit, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // Run once here so that the buttons start disabled, the find field being empty.
    enableButtons();
}

// Raised and focused even when already open, with the find text selected so that typing replaces
// the last search.
void FindReplaceDialog::present()
{
    show();
    raise();
    activateWindow();
    m_findEdit->setFocus(Qt::ActiveWindowFocusReason);
    m_findEdit->selectAll();
}

NameReplace::Search FindReplaceDialog::search() const
{
    return {m_findEdit->text(), m_includeNumber->isChecked()};
}

// F3 and Enter are not disabled with the buttons, so the handlers check the field themselves.
bool FindReplaceDialog::mayGoOn()
{
    return !m_findEdit->text().isEmpty();
}

void FindReplaceDialog::enableButtons()
{
    const bool any = !m_findEdit->text().isEmpty();
    for (QPushButton *button : {m_findNextButton, m_selectAllButton, m_replaceButton, m_replaceAllButton})
        button->setEnabled(any);
}

void FindReplaceDialog::findNext()
{
    // A match clears the result label, so an earlier not-found line does not linger.
    if (mayGoOn())
        m_result->setText(m_replace.findNext(search()) ? QString() : notFound());
}

void FindReplaceDialog::selectAll()
{
    if (!mayGoOn())
        return;
    const int found = m_replace.selectAll(search());
    // For example, three matching faces show "3 個の幕を選びました"; none shows the not-found line.
    m_result->setText(found > 0 ? QStringLiteral("%1 個の幕を選びました").arg(found) : notFound());
}

void FindReplaceDialog::replaceSelected()
{
    // The replacement text is passed as typed; an empty one is allowed.
    if (mayGoOn())
        tellReplaced(m_replace.replaceSelected(search(), m_replaceEdit->text()));
}

void FindReplaceDialog::replaceAll()
{
    if (mayGoOn())
        tellReplaced(m_replace.replaceAll(search(), m_replaceEdit->text()));
}

QString FindReplaceDialog::notFound() const
{
    return QStringLiteral("「%1」は見つかりません").arg(m_findEdit->text());
}

// The count is shown even when it is zero, so a replace that changed nothing still says so.
void FindReplaceDialog::tellReplaced(int count)
{
    m_result->setText(QStringLiteral("%1 個の名前を置換しました").arg(count));
}
