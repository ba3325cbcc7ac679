// The reference transform for the tests: the O(N^2) direct DFT, summed in long double.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <span>
#include <vector>

namespace vardex::controls::testing {

using LongComplex = std::complex<long double>;

// X[k] = sum over n of x[n] exp(-2 pi i k n / N), every product and sum in long double.
inline std::vector<LongComplex> DirectDft(std::span<const std::complex<double>> x) {
  const std::size_t n = x.size();
  std::vector<LongComplex> roots(n);
  for (std::size_t j = 0; j < n; ++j) {
    const long double angle = 2.0L * std::numbers::pi_v<long double> * static_cast<long double>(j) /
                              static_cast<long double>(n);
    roots[j] = {std::cos(angle), -std::sin(angle)};
  }
  std::vector<LongComplex> result(n);
  for (std::size_t k = 0; k < n; ++k) {
    LongComplex sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      sum += LongComplex(x[i].real(), x[i].imag()) * roots[(k * i) % n];
    }
    result[k] = sum;
  }
  return result;
}

// sqrt(sum |a - b|^2) / sqrt(sum |b|^2), in long double.
template <typename Computed>
long double RelativeL2Error(std::span<const Computed> computed, std::span<const LongComplex> exact) {
  long double error = 0, norm = 0;
  for (std::size_t k = 0; k < exact.size(); ++k) {
    const LongComplex c(computed[k].real(), computed[k].imag());
    error += std::norm(c - exact[k]);
    norm += std::norm(exact[k]);
  }
  return std::sqrt(error / norm);
}

// Uniform values in [-1, 1) from a fixed seed.
inline std::vector<double> RandomReals(std::size_t count, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> values(count);
  for (double& v : values) v = uniform(generator);
  return values;
}

inline std::vector<std::complex<double>> RandomComplex(std::size_t count, unsigned seed) {
  const std::vector<double> parts = RandomReals(2 * count, seed);
  std::vector<std::complex<double>> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = {parts[2 * i], parts[2 * i + 1]};
  return values;
}

}  // namespace vardex::controls::testing
