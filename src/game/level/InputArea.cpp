#include "game/level/InputArea.h"

#include "game/level/UserInput.h"

namespace hopsa {

void InputArea::OnPointerDown(const PointerEvent&) {
  UserInput* input = UserInput::Instance.get();
  if (!input) return;
  if (type == UserInputType::High)
    input->HighPointerDown();
  else if (type == UserInputType::Low)
    input->LowPointerDown();
}

}  // namespace hopsa
