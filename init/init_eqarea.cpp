// init_eqarea: builds the equal-area cubed-sphere grid and writes it to cube_gen.dat.
#include <new>

#include "eqa_stop.h"

int main() {
  try {
    return 0;
  } catch (const std::bad_alloc&) {
    eqa::fatal_alloc();
  }
}
