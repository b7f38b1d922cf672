#pragma once

#include <QWidget>

// The new-document dialog: single display, split display or cancel. It
// only reports the choice; the File commands act on it.
class NewDocumentDialog : public QWidget
{
    Q_OBJECT

public:
    enum Choice { Single, Split, Cancel };

    explicit NewDocumentDialog(QWidget *parent = nullptr);

signals:
    void chosen(NewDocumentDialog::Choice choice);

protected:
    // A close request from the window system is taken as cancel.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_first = nullptr;
};
