#include "waiting/waiting_window.hpp"

#include <cmath>

#include "forms/application.hpp"
#include "waiting/waiting_template.hpp"

namespace brix::waiting {

namespace {

// The notice stands two rows above the middle of the screen, computed in single precision as
// its design computes the place.
constexpr float kHalvingDivisor = 2.0f;
constexpr float kRowsAboveMiddle = 2.0f;

}  // namespace

int WaitingTop(int screenRows) {
  const float top = static_cast<float>(screenRows) / kHalvingDivisor - kRowsAboveMiddle;
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return static_cast<int>(std::nearbyint(top));
}

void RegisterWaiting(forms::Application& app) {
  app.Register(WaitingTemplate());
  app.OnLoad(kWaiting, [&app] {
    app.SetAppearance(1, 3);
    app.Get(kWaiting).SetTop(WaitingTop(app.ScreenRows()));
  });
}

}  // namespace brix::waiting
