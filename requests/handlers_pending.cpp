// Stand-in answers for the two question handlers until their real sources are
// added; this file goes away then. Covered through tests/requests/dispatcher_test.cpp.
#include "requests/handlers.h"

namespace vandrel {

ResultRecord handle_satisfaction_maximality(const RequestRecord&) { return error("This question is not answered yet."); }

ResultRecord handle_construction(const RequestRecord&) { return error("This question is not answered yet."); }

}  // namespace vandrel
