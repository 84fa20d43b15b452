#pragma once

namespace shell {

// The shell's side of the shell-side libraries' notifications, wired once at start (the entry
// object's construction): remote's ready notifications go out on the shell bus, and a kept
// reaction-time sample writes the save file; the grown-up check and the play limit's rest screen
// are set up. Those libraries never call into the shell.
class ServiceLinks {
public:
    static void connect();
};

}  // namespace shell
