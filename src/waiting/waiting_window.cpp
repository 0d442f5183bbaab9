#include "waiting/waiting_window.hpp"

#include <cmath>

#include "forms/application.hpp"
#include "waiting/waiting_template.hpp"

namespace brix::waiting {

namespace {

constexpr float kTwo = 2.0f;  // single precision, as the notice's design computes its place

}  // namespace

int WaitingTop(int screenRows) {
  const float top = static_cast<float>(screenRows) / kTwo - kTwo;
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return static_cast<int>(std::nearbyint(top));
}

void RegisterWaiting(forms::Application& app) {
  app.Register(WaitingTemplate());
  app.On("Waiting", "", forms::Event::Load, [&app] {
    app.SetAppearance(1, 3);
    app.Get("Waiting").SetTop(WaitingTop(app.ScreenRows()));
  });
}

}  // namespace brix::waiting
