#pragma once

// Registers the game flow controller and the debug panel's components.
void RegisterGameFlowComponents();
