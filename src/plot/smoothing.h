#pragma once
// Smoothing of noisy powder data: symmetric kernels of half-width N (2N + 1
// coefficients) and their convolution with the data.
#include <span>
#include <vector>

namespace grainex {

// Fills kernel[0 … 2N] with the coefficients c_{-N} … c_N of a smoothing
// kernel of half-width N ≥ 0; kernel must hold at least 2N + 1 values. For
// N < 0 nothing is written.
using SmoothingKernel = void (*)(std::span<double> kernel, int halfWidth);

// "Moving average": 2N + 1 equal weights 1 / (2N + 1).
void movAvg(std::span<double> kernel, int halfWidth);

// "Savitzky-Golay 23": the smoothing weights of a quadratic (equally, cubic)
// least-squares polynomial over 2N + 1 equally spaced points.
void p0_23sm(std::span<double> kernel, int halfWidth);

// "Savitzky-Golay 45": the smoothing weights of a quartic (equally, quintic)
// least-squares polynomial over 2N + 1 equally spaced points.
void p0_45sm(std::span<double> kernel, int halfWidth);

// The full discrete convolution of y (n values) with kernel (m values):
// out[t] = Σ_j y[t − j]·kernel[j] over 0 ≤ t − j < n, for t = 0 … n + m − 2.
// For a symmetric kernel of half-width N, out[t] is the smoothed value of
// y[t − N]. Returns false and leaves out alone when there is neither data nor
// kernel; otherwise out is resized, zero-filled and computed.
bool filtconv(std::span<const double> y, std::span<const double> kernel, std::vector<double>& out);

}  // namespace grainex
