#pragma once
// A process of an MPI job: joins the job when an MPI launcher (mpirun, srun)
// started the program, and agrees with the other ranks on how it ends. Rank 0
// speaks and writes files; the other ranks compute the same results, keep what
// they would print and write no file. A rank that ends with an error while
// the others go on (they wait for it in the calculation) prints what it kept
// and aborts the whole job, so that no rank waits for ever.
#include <memory>
#include <sstream>

#include "mpi/mpi_rank_group.h"

namespace grainex::mpi {

class MpiJob {
public:
    // Nothing when no MPI launcher started the program: it then runs as one
    // process, as without MPI.
    static std::unique_ptr<MpiJob> joinIfLaunched(int& argc, char**& argv);

    MpiJob(int& argc, char**& argv);
    ~MpiJob();
    MpiJob(const MpiJob&) = delete;
    MpiJob& operator=(const MpiJob&) = delete;

    RankGroup& ranks() { return *ranks_; }

    // The exit status of the job: the highest of every rank's, once all have
    // ended. A rank that ended with an error and finds the others still busy
    // after a few seconds aborts the job with its status instead.
    int finish(int status);

private:
    void speakAgain();

    std::unique_ptr<MpiRankGroup> ranks_;
    MPI_Comm endComm_ = MPI_COMM_NULL;
    std::ostringstream kept_;  // what a rank other than 0 would have printed
    std::streambuf *cerrBuffer_ = nullptr, *coutBuffer_ = nullptr;
};

}  // namespace grainex::mpi
