#pragma once
// The phone's keyboard for the game's text fields in the page. While a field is being edited, a
// hidden text box of the page (web/page.js) holds the focus, so that a phone shows its keyboard,
// and what is typed into it reaches the field as the window's own text and key events (SDL's
// text input and Backspace, Enter and Escape). On the desktop the window's keyboard events carry
// the typing and this does nothing.

namespace sg::pagetext {

/// A text field starts (true) or stops (false) being edited.
void setActive(bool active);

}  // namespace sg::pagetext
