// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Normalized values a misbehaving host or an old project may send: the
// edges of the range, just past them, far out, and not numbers at all. The
// fuzz targets draw from them; the tests that drive process replay them.
//------------------------------------------------------------------------
#pragma once

#include <limits>

namespace edgevalues {

inline constexpr double kNormalized[] = {0.,
                                         1.,
                                         0.5,
                                         0.5000000000000001,
                                         -0.,
                                         -1e-300,
                                         1.0000000000000002,
                                         2.,
                                         -1.,
                                         200.,
                                         1e300,
                                         -1e300,
                                         std::numeric_limits<double>::denorm_min (),
                                         std::numeric_limits<double>::max (),
                                         std::numeric_limits<double>::infinity (),
                                         -std::numeric_limits<double>::infinity (),
                                         std::numeric_limits<double>::quiet_NaN ()};

} // namespace edgevalues
