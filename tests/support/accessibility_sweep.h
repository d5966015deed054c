#pragma once

#include <string>
#include <vector>

class QWidget;

// What assistive tools (screen readers) get from a window, read through Qt's accessibility
// interface: every enabled control they can reach must have a name and the role of what it is.
// A name is words on one line (not symbols only, no line break); a drop-down's list is named too.
// Returns one line for each fault ("Edit id1002: no name"); empty when there is none.
std::vector<std::string> FindAccessibilityFaults(QWidget& window);

// The access keys (Alt+letter) that more than one control or menu bar entry of the window claims:
// such a key does none of its jobs. One line each ("Alt+S: &Save button, &Save menu").
std::vector<std::string> FindAccessKeyClashes(QWidget& window);

// Fails the running test with every fault of the window.
void ExpectAccessible(QWidget& window, const std::string& what);
