#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace shell_test {

// Answers the next modal window once it is up: polls for QApplication::activeModalWidget()
// from the event loop the modal window runs, then hands it to answer.
inline void AnswerModal(std::function<void(QWidget*)> answer, int attempts = 200)
{
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [poll, answer = std::move(answer)](int left) {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            answer(modal);
            *poll = nullptr; // breaks the self-reference
            return;
        }
        if (left > 0)
            QTimer::singleShot(10, [poll, left] { (*poll)(left - 1); });
    };
    QTimer::singleShot(0, [poll, attempts] { (*poll)(attempts); });
}

} // namespace shell_test
