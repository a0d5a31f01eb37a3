#pragma once

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// Answers the next modal dialog once it is up, as a person would: a click on
// its OK or Cancel button. seen runs first, while the dialog is open; with
// ByKeys, seen answers it itself.
class ModalDialogAnswer {
public:
    enum Answer { Confirm, Cancel, ByKeys };

    explicit ModalDialogAnswer(Answer answer, std::function<void(QDialog&)> seen = {})
        : answer_(answer), seen_(std::move(seen)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerIfUp(); });
        poll_.start(20);
    }

    bool Answered() const { return answered_; }

private:
    void AnswerIfUp() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        poll_.stop();
        answered_ = true;
        // Keys go to the active window.
        if (answer_ == ByKeys && !QTest::qWaitForWindowActive(dialog)) {
            qWarning("the dialog to be answered by keys is not active");
        }
        if (seen_) {
            seen_(*dialog);
        }
        if (answer_ == ByKeys) {
            if (dialog->isVisible()) { // seen failed before it answered
                dialog->reject();
            }
            return;
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QPushButton* button = buttons
                                  ? buttons->button(answer_ == Confirm ? QDialogButtonBox::Ok
                                                                       : QDialogButtonBox::Cancel)
                                  : nullptr;
        if (button) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (answer_ == Confirm) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    }

    Answer answer_;
    std::function<void(QDialog&)> seen_;
    QTimer poll_;
    bool answered_ = false;
};
