#pragma once
// What a handler can be bound to, and why a control received the focus.

namespace brix::forms {

enum class Event { Load, Click, DblClick, KeyPress };

// Entering a text box by Tab or Shift+Tab selects its whole text; a click places the cursor.
enum class FocusReason { Tab, BackTab, Mouse, Program, Window };

}  // namespace brix::forms
