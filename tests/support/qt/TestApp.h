#pragma once
#include <QApplication>

namespace testsupport {

// The one application object of a Qt test binary (offscreen), made on first use and kept to the
// end of the process. Scripted answers that go wrong become test failures instead of an abort.
QApplication& TestApp();

}  // namespace testsupport
