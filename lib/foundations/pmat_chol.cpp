// Factorisations of a symmetric matrix from its lower triangle, without pivoting: the Cholesky
// factorisation a = b b^T and a = b diag(d) b^T with b unit lower triangular.
#include <cmath>
#include <iostream>

#include "eqa_array.h"
#include "eqa_format.h"
#include "eqa_stop.h"
#include "pmat.h"

namespace pmat {

namespace {

using eqa::index;

template <class T>
struct chol_kind;

template <>
struct chol_kind<float> {
  // Printed with the rank appended; the other texts are passed to eqa::stop.
  static constexpr const char* l1lmf_nonpositive = "sL1Lmf detects nonpositive a, rank=";
  static constexpr const char* l1lmf_not_square = "In sl1lmf; matrix is not square";
  static constexpr const char* l1lmf_sizes = "In sl1lmf; matrix and factor have unmatched sizes";
  static constexpr const char* l1lm_stop = "In sl1lm; matrix singular, unable to continue";
  static constexpr const char* ldlmf_singular = "In sldlmf; singularity of matrix detected";
  static constexpr const char* ldlmf_not_square = "In sldlmf; matrix is not square";
  static constexpr const char* ldlmf_sizes = "In sldlmf; matrix, factor and diagonal have unmatched sizes";
  static constexpr const char* ldlm_stop = "In sldlm; matrix singular, unable to continue";
};

template <>
struct chol_kind<double> {
  static constexpr const char* l1lmf_nonpositive = "dL1LMF detects nonpositive A, rank=";
  static constexpr const char* l1lmf_not_square = "In dl1lmf; matrix is not square";
  static constexpr const char* l1lmf_sizes = "In dl1lmf; matrix and factor have unmatched sizes";
  static constexpr const char* l1lm_stop = "In dl1lm; matrix singular, unable to continue";
  static constexpr const char* ldlmf_singular = "In dldlmf; singularity of matrix detected";
  static constexpr const char* ldlmf_not_square = "In dldlmf; matrix is not square";
  static constexpr const char* ldlmf_sizes = "In dldlmf; matrix, factor and diagonal have unmatched sizes";
  static constexpr const char* ldlm_stop = "In dldlm; matrix singular, unable to continue";
};

// Cholesky factor b of a, reading only a(i, j) with i >= j. Column j gets b(j, j) = sqrt(a(j, j) -
// sum over k < j of b(j, k)^2), and each row below it gets b(i, j) = (a(i, j) - sum of b(j, k)
// b(i, k)) / b(j, j). For a = [[4, 2], [2, 5]]: b(1,1) = 2, b(2,1) = 2/2 = 1, b(2,2) = sqrt(5 - 1)
// = 2.
template <class T>
void l1lmf_t(eqa::view<const T, 2> a_in, eqa::view<T, 2> b_in, bool& ff) {
  const index m = a_in.extent(1);
  if (a_in.extent(2) != m) eqa::stop(chol_kind<T>::l1lmf_not_square);
  if (b_in.extent(1) != m || b_in.extent(2) != m) eqa::stop(chol_kind<T>::l1lmf_sizes);
  // Indexing from 1 whatever lower bounds the caller's views carry.
  const eqa::view<const T, 2> a = a_in.rebased({1, 1});
  const eqa::view<T, 2> b = b_in.rebased({1, 1});

  // Cleared first, so a caller's earlier value never survives a successful factorisation.
  ff = false;
  for (index j = 1; j <= m; ++j) {
    T q = T(0);
    for (index k = 1; k < j; ++k) q = q + b(j, k) * b(j, k);
    const T s = a(j, j) - q;
    if (s <= T(0)) {  // a zero pivot counts as nonpositive
      // The rank printed is j - 1, the number of columns completed; columns j to m of b are left
      // as they came in.
      std::cout << chol_kind<T>::l1lmf_nonpositive << eqa::fmt_i(j - 1, 6) << '\n';
      ff = true;
      return;
    }
    b(j, j) = std::sqrt(s);
    // One division per column; the entries below the diagonal are scaled by the reciprocal.
    const T r = T(1) / b(j, j);
    for (index i = j + 1; i <= m; ++i) {
      q = T(0);
      for (index k = 1; k < j; ++k) q = q + b(j, k) * b(i, k);
      b(i, j) = (a(i, j) - q) * r;
    }
    // Safe to clear here because later steps read b only on or left of the diagonal; on success b
    // is therefore exactly lower triangular.
    for (index k = 1; k < j; ++k) b(k, j) = T(0);
  }
}

// a = L diag(d) L^T, with unit lower triangular L in b, again read from the lower triangle of a.
// Only an exact zero d(j) stops it, so the negative pivots of an indefinite a are accepted. For a
// = [[4, 2], [2, 5]]: d(1) = 4, b(2,1) = 2/4 = 0.5, then d(2) = 5 - 0.5*2 = 4.
template <class T>
void ldlmf_t(eqa::view<const T, 2> a_in, eqa::view<T, 2> b_in, eqa::view<T, 1> d_in, bool& ff) {
  const index m = a_in.extent(1);
  if (a_in.extent(2) != m) eqa::stop(chol_kind<T>::ldlmf_not_square);
  if (b_in.extent(1) != m || b_in.extent(2) != m || d_in.extent(1) != m) eqa::stop(chol_kind<T>::ldlmf_sizes);
  const eqa::view<const T, 2> a = a_in.rebased({1, 1});
  const eqa::view<T, 2> b = b_in.rebased({1, 1});
  const eqa::view<T, 1> d = d_in.rebased({1});

  ff = false;
  // Above the diagonal b(k, j), k < j, holds L(j, k) d(k) from step k until step j clears it.
  for (index j = 1; j <= m; ++j) {
    T q = T(0);
    // b(j, k) is L(j, k) and b(k, j) is L(j, k) d(k), so each term is L(j, k)^2 d(k) with no extra
    // multiplication by d.
    for (index k = 1; k < j; ++k) q = q + b(j, k) * b(k, j);
    d(j) = a(j, j) - q;
    // Set before the zero test, so on failure b(j, j) is 1 and d(j) is 0.
    b(j, j) = T(1);
    if (d(j) == T(0)) {
      // On this return the entries above the diagonal in columns j onwards may still hold the
      // products L d from earlier steps.
      std::cout << chol_kind<T>::ldlmf_singular << "\nRank of matrix: " << eqa::fmt_i(j - 1, 6) << '\n';
      ff = true;
      return;
    }
    const T r = T(1) / d(j);
    for (index i = j + 1; i <= m; ++i) {
      q = T(0);
      for (index k = 1; k < j; ++k) q = q + b(k, j) * b(i, k);
      const T t = a(i, j) - q;
      // The unscaled value goes into row j above the diagonal for step i to read; the scaled L(i,
      // j) goes below it.
      b(j, i) = t;
      b(i, j) = t * r;
    }
    for (index k = 1; k < j; ++k) b(k, j) = T(0);
  }
}

// Same factorisation, but a failure ends in a stop after the rank line has been printed.
template <class T>
void l1lm_t(eqa::view<const T, 2> a, eqa::view<T, 2> b) {
  bool ff = false;
  l1lmf_t(a, b, ff);
  if (ff) eqa::stop(chol_kind<T>::l1lm_stop);
}

// As l1lm_t, for the L diag(d) L^T form.
template <class T>
void ldlm_t(eqa::view<const T, 2> a, eqa::view<T, 2> b, eqa::view<T, 1> d) {
  bool ff = false;
  ldlmf_t(a, b, d, ff);
  if (ff) eqa::stop(chol_kind<T>::ldlm_stop);
}

}  // namespace

// The s names instantiate float and the d names double; the f forms report failure in ff, the
// others stop.
void sl1lmf(eqa::view<const float, 2> a, eqa::view<float, 2> b, bool& ff) { l1lmf_t<float>(a, b, ff); }
void dl1lmf(eqa::view<const double, 2> a, eqa::view<double, 2> b, bool& ff) { l1lmf_t<double>(a, b, ff); }
void sl1lm(eqa::view<const float, 2> a, eqa::view<float, 2> b) { l1lm_t<float>(a, b); }
void dl1lm(eqa::view<const double, 2> a, eqa::view<double, 2> b) { l1lm_t<double>(a, b); }

void sldlmf(eqa::view<const float, 2> a, eqa::view<float, 2> b, eqa::view<float, 1> d, bool& ff) {
  ldlmf_t<float>(a, b, d, ff);
}
void dldlmf(eqa::view<const double, 2> a, eqa::view<double, 2> b, eqa::view<double, 1> d, bool& ff) {
  ldlmf_t<double>(a, b, d, ff);
}
void sldlm(eqa::view<const float, 2> a, eqa::view<float, 2> b, eqa::view<float, 1> d) {
  ldlm_t<float>(a, b, d);
}
void dldlm(eqa::view<const double, 2> a, eqa::view<double, 2> b, eqa::view<double, 1> d) {
  ldlm_t<double>(a, b, d);
}

}  // namespace pmat
