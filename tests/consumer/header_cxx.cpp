// The public headers in C++11: the records' layout is pinned by the headers'
// own static_asserts, and the exports keep their C names.
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

#include <type_traits>

static_assert(std::is_same<decltype(&Q_DlgGetGradient), PFN_Q_DLGGETGRADIENT>::value,
              "Q_DlgGetGradient has the type of its function pointer");
static_assert(std::is_standard_layout<TEXTPARAMS>::value, "records are plain C structures");

extern "C" int32_t CallGradient(GRADIENTPARAMS* params) { return Q_DlgGetGradient(nullptr, params); }
