#pragma once

namespace brix::forms {
class Application;
}

namespace brix::waiting {

// Makes the busy notice known to the application, with its load step bound.
void RegisterWaiting(forms::Application& app);

// Where the notice's top edge goes on a screen of `screenRows` rows.
int WaitingTop(int screenRows);

}  // namespace brix::waiting
