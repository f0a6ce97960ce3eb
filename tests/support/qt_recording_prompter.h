#pragma once

#include <QStringList>

#include "qt/qt_prompter.h"

namespace zorvik {

/// Answers message boxes for window tests and remembers their texts.
class RecordingPrompter final : public Prompter {
public:
    QStringList messages;
    QStringList questions;
    bool answerYes = false;

    void inform(QWidget*, const QString& text) override { messages << text; }
    bool askYesNo(QWidget*, const QString& text) override {
        questions << text;
        return answerYes;
    }
};

}  // namespace zorvik
