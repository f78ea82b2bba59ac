#pragma once

// The sound and haptics components, for documents and animation events.
void RegisterSoundComponents();
