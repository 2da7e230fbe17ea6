#include "mpi/mpi_job.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "common/output_file.h"

namespace grainex::mpi {
namespace {

using namespace std::chrono_literals;

// Ranks that all refuse the same input end within moments of each other; a
// rank still alone after this long has failed by itself.
constexpr auto kAloneAfter = 5s;
constexpr auto kTestPeriod = 10ms;

// The variables mpirun (Open MPI) and srun (PMI-2, PMIx) give every rank.
bool startedByLauncher()
{
    for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"})
        if (std::getenv(name))
            return true;
    return false;
}

}  // namespace

std::unique_ptr<MpiJob> MpiJob::joinIfLaunched(int& argc, char**& argv)
{
    if (!startedByLauncher())
        return nullptr;
    return std::make_unique<MpiJob>(argc, argv);
}

// The calculations call MPI from the thread that runs them, the program's
// main thread; their worker threads never do.
MpiJob::MpiJob(int& argc, char**& argv)
{
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    if (provided < MPI_THREAD_FUNNELED) {
        std::cerr << "ERROR: the MPI library does not let a threaded program call it\n";
        MPI_Abort(MPI_COMM_WORLD, 2);
    }
    ranks_ = std::make_unique<MpiRankGroup>(MPI_COMM_WORLD);
    MPI_Comm_dup(MPI_COMM_WORLD, &endComm_);
    if (!ranks_->isRoot()) {
        OutputFile::writeNowhere(true);
        cerrBuffer_ = std::cerr.rdbuf(kept_.rdbuf());
        coutBuffer_ = std::cout.rdbuf(kept_.rdbuf());
    }
}

MpiJob::~MpiJob()
{
    speakAgain();
}

void MpiJob::speakAgain()
{
    if (cerrBuffer_) {
        std::cerr.rdbuf(cerrBuffer_);
        std::cout.rdbuf(coutBuffer_);
        cerrBuffer_ = coutBuffer_ = nullptr;
    }
}

int MpiJob::finish(int status)
{
    int highest = status;
    MPI_Request request;
    MPI_Iallreduce(&status, &highest, 1, MPI_INT, MPI_MAX, endComm_, &request);
    const auto since = std::chrono::steady_clock::now();
    for (int done = 0; !done;) {
        MPI_Test(&request, &done, MPI_STATUS_IGNORE);
        if (!done && status != 0 && std::chrono::steady_clock::now() - since > kAloneAfter) {
            const bool root = ranks_->isRoot();
            speakAgain();
            if (!root)
                std::cerr << kept_.str();
            std::cerr << "ERROR: rank " << ranks_->rank() << " of " << ranks_->size()
                      << " ended alone; the MPI job is aborted\n"
                      << std::flush;
            MPI_Abort(MPI_COMM_WORLD, status);
        }
        if (!done)
            std::this_thread::sleep_for(kTestPeriod);
    }
    speakAgain();
    MPI_Comm_free(&endComm_);
    ranks_.reset();
    MPI_Finalize();
    return highest;
}

}  // namespace grainex::mpi
