// The unwinder, which throwing an exception needs: the executable carries the C++ library but
// not an unwinder of its own, and opens the shared one (libgcc_s.so.1) on its first exception.
// It is the copy every module here names and the C library opens to cancel a thread, so the
// process keeps one unwinder; a module that loads first has already brought it in. Every
// function the shared unwinder offers has a forwarder, so that none can come into the executable
// from the static unwinder (a second one beside it). The build wraps each function named here
// (cmake/CarriedCppLibrary.cmake).
#include "runtime/startup/OnDemandLibrary.h"
#include "runtime/startup/UnwinderAhead.h"

#include <unwind.h>

namespace {
constinit const OnDemandLibrary gUnwinder(kUnwinderLibrary);
} // namespace

using Exception = _Unwind_Exception;
using Context = _Unwind_Context;

ONDEMAND_FORWARDER(gUnwinder, _Unwind_Reason_Code, _Unwind_RaiseException, (Exception * e), e)
ONDEMAND_FORWARDER(gUnwinder, _Unwind_Reason_Code, _Unwind_ForcedUnwind,
                   (Exception * e, _Unwind_Stop_Fn stop, void* argument), e, stop, argument)
ONDEMAND_FORWARDER(gUnwinder, void, _Unwind_DeleteException, (Exception * e), e)
ONDEMAND_FORWARDER(gUnwinder, void, _Unwind_Resume, (Exception * e), e)
ONDEMAND_FORWARDER(gUnwinder, _Unwind_Reason_Code, _Unwind_Resume_or_Rethrow, (Exception * e), e)
ONDEMAND_FORWARDER(gUnwinder, _Unwind_Reason_Code, _Unwind_Backtrace,
                   (_Unwind_Trace_Fn trace, void* argument), trace, argument)
ONDEMAND_FORWARDER(gUnwinder, _Unwind_Word, _Unwind_GetGR, (Context * c, int index), c, index)
ONDEMAND_FORWARDER(gUnwinder, void, _Unwind_SetGR, (Context * c, int index, _Unwind_Word value), c, index,
                   value)
ONDEMAND_FORWARDER(gUnwinder, _Unwind_Ptr, _Unwind_GetIP, (Context * c), c)
ONDEMAND_FORWARDER(gUnwinder, _Unwind_Ptr, _Unwind_GetIPInfo, (Context * c, int* beforeInsn), c, beforeInsn)
ONDEMAND_FORWARDER(gUnwinder, void, _Unwind_SetIP, (Context * c, _Unwind_Ptr ip), c, ip)
ONDEMAND_FORWARDER(gUnwinder, _Unwind_Word, _Unwind_GetCFA, (Context * c), c)
ONDEMAND_FORWARDER(gUnwinder, void*, _Unwind_GetLanguageSpecificData, (Context * c), c)
ONDEMAND_FORWARDER(gUnwinder, _Unwind_Ptr, _Unwind_GetRegionStart, (Context * c), c)
ONDEMAND_FORWARDER(gUnwinder, _Unwind_Ptr, _Unwind_GetDataRelBase, (Context * c), c)
ONDEMAND_FORWARDER(gUnwinder, _Unwind_Ptr, _Unwind_GetTextRelBase, (Context * c), c)
ONDEMAND_FORWARDER(gUnwinder, void*, _Unwind_FindEnclosingFunction, (void* pc), pc)
