#pragma once

#include <QString>

class QWidget;

namespace zorvik {

/// The program's message boxes, behind an interface so window tests can
/// answer them without a person.
class Prompter {
public:
    virtual ~Prompter() = default;
    /// A message with only an OK button.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    /// A question with Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
};

/// Message boxes as the user sees them.
class QtPrompter final : public Prompter {
public:
    void inform(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
};

}  // namespace zorvik
