// Point lookup on the six cube panels and the cube's symmetry group (part of cugen).
#pragma once

namespace cugen {}  // namespace cugen
