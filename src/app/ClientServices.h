#pragma once

namespace tolvaro {

// Connects the client's services to one another where their owners leave a seam: the login
// service's hooks, the scene switcher's UI and analytics, the game manager's texts and
// notices, and the login scene's defaults. The executable calls it once before the first
// scene loads.
class ClientServices {
  public:
    static void Install();
};

}  // namespace tolvaro
