// JOBTICK, the job ticket.
#include "jobticket/jobtick.h"
#include "suite/program_entry.h"

int main(int argc, char** argv) { return est::programMain(argc, argv, {est::kJobTicketName}, est::runJobTicket); }
