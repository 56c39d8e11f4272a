#pragma once

namespace Corvalis::Analytics {
class ANRSupervisorManager;
}

namespace Corvalis::Install {

// The game's not-responding watchdog bridge among the persistent objects:
// the one already there, else one made on a node of its own named
// "ANRSupervisorManager" (the node the Java plug-in sends its answers to),
// which survives scene loads and, at its Start, listens for the first exit
// of the configuration-load state on the states machine of the kept game
// container (GameInstaller::TryMainContainer). Main thread.
Analytics::ANRSupervisorManager& InstallGameAnrSupervisor();

}  // namespace Corvalis::Install
