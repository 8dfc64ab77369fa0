#pragma once

namespace pelvo {

// Corrects what Qt Quick tells assistive tools about the kit's controls: a pressable surface
// without an action is disabled, and a password field keeps the name of the field it belongs
// to. Installed once per process, before the first window is made.
void installKitAccessibility();

} // namespace pelvo
