#pragma once
// Answers the modal dialogs a test's action brings up, in order: each
// scripted step acts on the next dialog that becomes the active modal
// widget (pressing a button by its object name, or anything else). The
// dialogs run their own event loop as in the program; this object watches
// from a timer in that loop. What each message box said is recorded.

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace apptest {

class ModalAnswers {
public:
    using Step = std::function<void(QWidget* dialog)>;

    ModalAnswers()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    /// The next dialog gets `step`.
    void Then(Step step) { steps_.push_back(std::move(step)); }
    /// The next dialog's button with object name `button` is clicked.
    void Press(const QString& button)
    {
        Then([button](QWidget* dialog) { Click(dialog, button); });
    }

    /// Clicks a dialog's button by its object name; fails the test when there is none.
    static void Click(QWidget* dialog, const QString& name)
    {
        auto* button = dialog->findChild<QAbstractButton*>(name);
        if (!button) {
            ADD_FAILURE() << "no button " << name.toStdString() << " in " << dialog->objectName().toStdString();
            dialog->close();
            return;
        }
        button->click();
    }

    /// Chooses `file` in a file dialog and accepts it, again until the
    /// dialog closes; a dialog that never takes the file fails the test
    /// instead of waiting.
    static void ChooseFile(QFileDialog* dialog, const QString& file, int attempts = 200)
    {
        // A dialog leaves the typed name alone while its name field has the
        // focus (as it has once the dialog's window is active).
        if (QWidget* focused = dialog->focusWidget()) focused->clearFocus();
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept");
        QPointer<QFileDialog> open(dialog);
        QTimer::singleShot(25, dialog, [open, file, attempts] {
            if (!open || !open->isVisible()) return;
            if (attempts <= 1) {
                ADD_FAILURE() << "the file dialog did not take " << file.toStdString();
                open->reject();
                return;
            }
            ChooseFile(open, file, attempts - 1);
        });
    }
    /// Every dialog was answered.
    bool Done() const { return steps_.empty(); }
    /// The texts of the message boxes seen, in order.
    std::vector<QString> texts;
    /// The dialogs seen (their object names, or their class for message boxes).
    std::vector<QString> seen;

private:
    void Poll()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == handled_ || !dialog->isVisible()) return;
        handled_ = dialog;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            texts.push_back(box->text());
            seen.push_back(QStringLiteral("QMessageBox"));
        } else {
            seen.push_back(dialog->objectName());
        }
        if (steps_.empty()) {
            ADD_FAILURE() << "an unexpected dialog: " << seen.back().toStdString() << " "
                          << (texts.empty() ? std::string() : texts.back().toStdString());
            dialog->close();
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QPointer<QWidget> handled_;
};

}  // namespace apptest
