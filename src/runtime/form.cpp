/*
 * Finds the form's handler for an event and calls it with the arguments its shape takes.
 */
#include "form.h"

#include <type_traits>

namespace lumivex {

Answer RaiseEvent(const Form& form, Runtime& rt, Unit unit, std::int32_t event,
                  std::int32_t argument) {
  for (const Binding& binding : form.bindings) {
    // The first binding matching both unit and event wins, so any later duplicate never runs.
    if (binding.unit != unit || binding.event != event) continue;
    return std::visit(
        [&](auto* handler) -> Answer {
          using H = decltype(handler);
          if constexpr (std::is_same_v<H, void (*)(Runtime&)>) {
            handler(rt);
            return std::nullopt;
          } else if constexpr (std::is_same_v<H, void (*)(Runtime&, std::int32_t)>) {
            handler(rt, argument);
            return std::nullopt;
          } else {
            return handler(rt);
          }
        },
        binding.handler);
  }
  return std::nullopt;
}

}  // namespace lumivex
