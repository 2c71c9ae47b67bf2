// Answers every modal dialog in place of a person, through the kit's modal
// hook, and keeps what each one showed. The program's message boxes
// (CNMessageBox) are recorded with their title, text and flags and answered
// from a script of results (1 confirm, 2 cancel; 1 once the script runs
// out); any other dialog is recorded by its layout class and cancelled, or
// answered by the function given to AnswerDialogs.
//
// WhileOpen runs inside the modal loop of each box, before it is answered,
// so a test can post messages that the nested loop must handle; boxes
// opened from there are recorded and answered the same way.
//
// One per test; it removes the hook when it goes. UI thread.
#pragma once

#include "Window/NMessageBox.h"

#include <soui/SHostDialog.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct ShownMessageBox {
  std::wstring title;
  std::wstring text;
  int flags = 0;
  bool operator==(const ShownMessageBox &) const = default;
};
// For test failures: the flags and the texts' lengths (the texts are wide).
inline void PrintTo(const ShownMessageBox &box, std::ostream *os) {
  *os << "{flags " << box.flags << ", title of " << box.title.size() << ", text of " << box.text.size()
      << " characters}";
}

class MessageBoxScript {
 public:
  MessageBoxScript() {
    SOUI::SHostDialog::SetModalHook([this](SOUI::SHostDialog *dialog) { Answer(dialog); });
  }
  ~MessageBoxScript() { SOUI::SHostDialog::SetModalHook(nullptr); }
  MessageBoxScript(const MessageBoxScript &) = delete;
  MessageBoxScript &operator=(const MessageBoxScript &) = delete;

  // The next boxes get these results, in order.
  void AnswerNext(std::initializer_list<int> results) { m_answers.insert(m_answers.end(), results); }
  void WhileOpen(std::function<void(const ShownMessageBox &)> action) { m_whileOpen = std::move(action); }
  // Dialogs other than message boxes end with `answer`'s result; it runs
  // inside the dialog's modal loop, so it may fire events and pump.
  void AnswerDialogs(std::function<int(SOUI::SHostDialog *)> answer) { m_answerDialog = std::move(answer); }

  // Every message box shown since the last Take, in the order shown.
  std::vector<ShownMessageBox> Take() {
    std::vector<ShownMessageBox> shown;
    shown.swap(m_boxes);
    return shown;
  }
  // The texts alone.
  std::vector<std::wstring> TakeTexts() {
    std::vector<std::wstring> texts;
    for (const ShownMessageBox &box : Take()) texts.push_back(box.text);
    return texts;
  }
  // Dialogs other than message boxes, by their class name.
  const std::vector<std::wstring> &OtherDialogs() const { return m_others; }

 private:
  void Answer(SOUI::SHostDialog *dialog) {
    auto *box = dynamic_cast<CNMessageBox *>(dialog);
    if (box == nullptr) {
      m_others.emplace_back(dialog->GetObjectClass());
      dialog->EndDialog(m_answerDialog ? m_answerDialog(dialog) : IDCANCEL);
      return;
    }
    const ShownMessageBox shown{box->GetCaption(), box->GetText(), box->GetStyle()};
    m_boxes.push_back(shown);
    int result = 1;
    if (!m_answers.empty()) {
      result = m_answers.front();
      m_answers.pop_front();
    }
    if (m_whileOpen) m_whileOpen(shown);
    box->EndDialog(result);
  }

  std::deque<int> m_answers;
  std::function<void(const ShownMessageBox &)> m_whileOpen;
  std::function<int(SOUI::SHostDialog *)> m_answerDialog;
  std::vector<ShownMessageBox> m_boxes;
  std::vector<std::wstring> m_others;
};
