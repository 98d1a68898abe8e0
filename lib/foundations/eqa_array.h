// Multi-dimensional arrays of the library: column-major (the first index varies fastest),
// an explicit lower bound per dimension, signed indices, call syntax a(i, j, ...).
//
//   eqa::array<T, R>  owns its elements (value-initialised, so never uninitialised);
//   eqa::view<T, R>   refers to elements owned elsewhere, with a stride per dimension, so a
//                     row, a column or a sub-range of an array is itself a view.
//
// Bounds are given per dimension as eqa::bounds: a single count n means 1..n, a pair {lo, hi}
// means lo..hi (an empty dimension has hi = lo - 1).  Dimension numbers in lbound(), ubound(),
// extent() and the section routines count from 1, as in size(a, 1).
//
// Indices are checked against the bounds when EQAREA_BOUNDS_CHECK is defined (Debug and
// sanitizer builds); an index out of range then aborts with a message naming the dimension.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <memory>

namespace eqa {

using index = std::ptrdiff_t;

struct bounds {
  index lo = 1, hi = 0;
  constexpr bounds() = default;
  constexpr bounds(index n) : lo(1), hi(n) {}  // NOLINT: 1..n, as a plain extent
  constexpr bounds(index l, index h) : lo(l), hi(h) {}
  constexpr index extent() const { return hi >= lo ? hi - lo + 1 : 0; }
};

namespace detail {
[[noreturn]] inline void bounds_failure(int dim, index i, index lo, index hi) {
  std::fprintf(stderr, "array index %td out of bounds %td..%td in dimension %d\n", i, lo, hi, dim);
  std::abort();
}
}  // namespace detail

template <class T, int R>
class view {
  static_assert(R >= 1, "arrays have at least one dimension");

 public:
  using value_type = std::remove_const_t<T>;

  view() = default;

  // A contiguous column-major block starting at `first` (the element at the lower bounds).
  view(T* first, const std::array<bounds, R>& b) : first_(first) {
    index s = 1;
    for (int d = 0; d < R; ++d) {
      lo_[d] = b[d].lo;
      n_[d] = b[d].extent();
      st_[d] = s;
      s *= n_[d];
    }
  }
  view(T* first, bounds b1) requires(R == 1) : view(first, std::array<bounds, R>{b1}) {}
  view(T* first, bounds b1, bounds b2) requires(R == 2) : view(first, std::array<bounds, R>{b1, b2}) {}
  view(T* first, bounds b1, bounds b2, bounds b3) requires(R == 3)
      : view(first, std::array<bounds, R>{b1, b2, b3}) {}
  view(T* first, bounds b1, bounds b2, bounds b3, bounds b4) requires(R == 4)
      : view(first, std::array<bounds, R>{b1, b2, b3, b4}) {}

  // General strided form.
  view(T* first, const std::array<index, R>& lo, const std::array<index, R>& n,
       const std::array<index, R>& st)
      : first_(first), lo_(lo), n_(n), st_(st) {}

  // A view of non-const elements converts to a view of const ones.
  operator view<const T, R>() const  // NOLINT
      requires(!std::is_const_v<T>) {
    return view<const T, R>(first_, lo_, n_, st_);
  }

  template <class... I>
  requires(sizeof...(I) == R && (std::is_integral_v<I> && ...)) T& operator()(I... i) const {
    const std::array<index, R> ix{static_cast<index>(i)...};
    index off = 0;
    for (int d = 0; d < R; ++d) {
#ifdef EQAREA_BOUNDS_CHECK
      if (ix[d] < lo_[d] || ix[d] >= lo_[d] + n_[d])
        detail::bounds_failure(d + 1, ix[d], lo_[d], lo_[d] + n_[d] - 1);
#endif
      off += (ix[d] - lo_[d]) * st_[d];
    }
    return first_[off];
  }

  index lbound(int dim) const { return lo_[dim - 1]; }
  index ubound(int dim) const { return lo_[dim - 1] + n_[dim - 1] - 1; }
  index extent(int dim) const { return n_[dim - 1]; }
  index stride(int dim) const { return st_[dim - 1]; }
  index size() const {
    index s = 1;
    for (int d = 0; d < R; ++d) s *= n_[d];
    return s;
  }
  bool empty() const { return size() == 0; }
  // The element at the lower bounds (the start of the block when contiguous()).
  T* data() const { return first_; }
  bool contiguous() const {
    index s = 1;
    for (int d = 0; d < R; ++d) {
      if (n_[d] > 1 && st_[d] != s) return false;
      s *= n_[d];
    }
    return true;
  }

  // The section with dimension `dim` fixed at index i: rank R-1 (a(:, j) is section<2>(j)).
  template <int Dim>
  requires(R >= 2 && Dim >= 1 && Dim <= R) view<T, R - 1> section(index i)
  const {
#ifdef EQAREA_BOUNDS_CHECK
    if (i < lo_[Dim - 1] || i >= lo_[Dim - 1] + n_[Dim - 1])
      detail::bounds_failure(Dim, i, lo_[Dim - 1], lo_[Dim - 1] + n_[Dim - 1] - 1);
#endif
    std::array<index, R - 1> lo{}, n{}, st{};
    for (int d = 0, k = 0; d < R; ++d) {
      if (d == Dim - 1) continue;
      lo[k] = lo_[d];
      n[k] = n_[d];
      st[k] = st_[d];
      ++k;
    }
    return view<T, R - 1>(first_ + (i - lo_[Dim - 1]) * st_[Dim - 1], lo, n, st);
  }

  // The elements lo..hi of dimension `dim`, indexed from new_lo (a(3:7) passed to a(1:5) is
  // sub(1, 3, 7, 1)); by default they keep their own indices.
  view sub(int dim, index lo, index hi) const { return sub(dim, lo, hi, lo); }
  view sub(int dim, index lo, index hi, index new_lo) const {
    const int d = dim - 1;
#ifdef EQAREA_BOUNDS_CHECK
    if (hi >= lo && (lo < lo_[d] || hi >= lo_[d] + n_[d]))
      detail::bounds_failure(dim, lo < lo_[d] ? lo : hi, lo_[d], lo_[d] + n_[d] - 1);
#endif
    view v = *this;
    v.first_ = hi >= lo ? first_ + (lo - lo_[d]) * st_[d] : first_;
    v.lo_[d] = new_lo;
    v.n_[d] = hi >= lo ? hi - lo + 1 : 0;
    return v;
  }

  // The same elements with new lower bounds (as a Fortran dummy argument would see them).
  view rebased(const std::array<index, R>& new_lo) const {
    view v = *this;
    v.lo_ = new_lo;
    return v;
  }

  // Element-wise fill and copy (the shapes must agree; the bounds may differ).
  void fill(const value_type& x) const {
    for_each_offset([&](index o) { first_[o] = x; });
  }
  template <class U>
  void assign(const view<U, R>& src) const {
    std::array<index, R> k{};
    const index total = size();
    for (index c = 0; c < total; ++c) {
      index od = 0, os = 0;
      for (int d = 0; d < R; ++d) {
        od += k[d] * st_[d];
        os += k[d] * src.stride(d + 1);
      }
      first_[od] = src.data()[os];
      for (int d = 0; d < R && ++k[d] == n_[d]; ++d) k[d] = 0;
    }
  }

  const std::array<index, R>& lbounds() const { return lo_; }
  const std::array<index, R>& extents() const { return n_; }
  const std::array<index, R>& strides() const { return st_; }

 private:
  template <class F>
  void for_each_offset(F&& f) const {
    std::array<index, R> k{};
    const index total = size();
    for (index c = 0; c < total; ++c) {
      index o = 0;
      for (int d = 0; d < R; ++d) o += k[d] * st_[d];
      f(o);
      for (int d = 0; d < R && ++k[d] == n_[d]; ++d) k[d] = 0;
    }
  }

  T* first_ = nullptr;
  std::array<index, R> lo_{};
  std::array<index, R> n_{};
  std::array<index, R> st_{};
};

template <class T, int R>
class array {
 public:
  using value_type = T;

  array() = default;
  explicit array(const std::array<bounds, R>& b) { allocate(b); }
  explicit array(bounds b1) requires(R == 1) { allocate(b1); }
  array(bounds b1, bounds b2) requires(R == 2) { allocate(b1, b2); }
  array(bounds b1, bounds b2, bounds b3) requires(R == 3) { allocate(b1, b2, b3); }
  array(bounds b1, bounds b2, bounds b3, bounds b4) requires(R == 4) { allocate(b1, b2, b3, b4); }

  array(const array& o) : store_(copy_of(o)), size_(o.size_), v_(rebind(o)), allocated_(o.allocated_) {}
  array(array&& o) noexcept : store_(std::move(o.store_)), size_(o.size_), v_(o.v_), allocated_(o.allocated_) {
    o.size_ = 0;
    o.v_ = view<T, R>();
    o.allocated_ = false;
  }
  array& operator=(const array& o) {
    if (this != &o) {
      store_ = copy_of(o);
      size_ = o.size_;
      v_ = rebind(o);
      allocated_ = o.allocated_;
    }
    return *this;
  }
  array& operator=(array&& o) noexcept {
    store_ = std::move(o.store_);
    size_ = o.size_;
    v_ = o.v_;
    allocated_ = o.allocated_;
    o.size_ = 0;
    o.v_ = view<T, R>();
    o.allocated_ = false;
    return *this;
  }

  // (Re)allocates with the given bounds; every element is value-initialised (0 for numbers,
  // false for logicals).
  void allocate(const std::array<bounds, R>& b) {
    index total = 1;
    for (const bounds& x : b) total *= x.extent();
    size_ = static_cast<std::size_t>(total);
    store_ = std::make_unique<T[]>(size_);
    v_ = view<T, R>(store_.get(), b);
    allocated_ = true;
  }
  void allocate(bounds b1) requires(R == 1) { allocate(std::array<bounds, R>{b1}); }
  void allocate(bounds b1, bounds b2) requires(R == 2) { allocate(std::array<bounds, R>{b1, b2}); }
  void allocate(bounds b1, bounds b2, bounds b3) requires(R == 3) {
    allocate(std::array<bounds, R>{b1, b2, b3});
  }
  void allocate(bounds b1, bounds b2, bounds b3, bounds b4) requires(R == 4) {
    allocate(std::array<bounds, R>{b1, b2, b3, b4});
  }
  void deallocate() {
    store_.reset();
    size_ = 0;
    v_ = view<T, R>();
    allocated_ = false;
  }
  bool allocated() const { return allocated_; }

  template <class... I>
  T& operator()(I... i) {
    return v_(i...);
  }
  template <class... I>
  const T& operator()(I... i) const {
    return v_(i...);
  }

  view<T, R> v() { return v_; }
  view<const T, R> v() const { return v_; }
  operator view<T, R>() { return v_; }              // NOLINT
  operator view<const T, R>() const { return v_; }  // NOLINT

  template <int Dim>
  auto section(index i) {
    return v_.template section<Dim>(i);
  }
  template <int Dim>
  auto section(index i) const {
    return v().template section<Dim>(i);
  }
  view<T, R> sub(int dim, index lo, index hi) { return v_.sub(dim, lo, hi); }
  view<const T, R> sub(int dim, index lo, index hi) const { return v().sub(dim, lo, hi); }

  index lbound(int dim) const { return v_.lbound(dim); }
  index ubound(int dim) const { return v_.ubound(dim); }
  index extent(int dim) const { return v_.extent(dim); }
  index size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  T* data() { return store_.get(); }
  const T* data() const { return store_.get(); }
  void fill(const T& x) { std::fill(store_.get(), store_.get() + size_, x); }

  bool operator==(const array& o) const {
    return v_.lbounds() == o.v_.lbounds() && v_.extents() == o.v_.extents() &&
           std::equal(store_.get(), store_.get() + size_, o.store_.get(), o.store_.get() + o.size_);
  }

 private:
  // The elements live in a plain heap block (not a std::vector, whose bool form holds no bools).
  static std::unique_ptr<T[]> copy_of(const array& o) {
    if (!o.store_) return nullptr;
    auto p = std::make_unique_for_overwrite<T[]>(o.size_);
    std::copy(o.store_.get(), o.store_.get() + o.size_, p.get());
    return p;
  }
  view<T, R> rebind(const array& o) {
    return view<T, R>(store_.get(), o.v_.lbounds(), o.v_.extents(), o.v_.strides());
  }

  std::unique_ptr<T[]> store_;
  std::size_t size_ = 0;
  view<T, R> v_;
  bool allocated_ = false;
};

}  // namespace eqa
