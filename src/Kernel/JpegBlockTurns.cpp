#include "Kernel/JpegBlockTurns.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include <jerror.h>
#include <jpeglib.h>

#include "Kernel/JpegMarkers.h"

namespace {

// A progressive picture with more scans than this is refused rather than
// read for minutes: a file made to stall its reader.
constexpr int kMostScans = 500;

// A component's blocks before the turn and after it.
constexpr int kMostArrays = 2 * MAX_COMPONENTS;

// One component's blocks, whole in memory: the shape of libjpeg's virtual
// block array, which the library only points to.
struct SBlockArray
{
    JDIMENSION m_BlocksPerRow = 0;
    JDIMENSION m_Rows = 0;
    bool m_Zeroed = false;
    CLargeBytes m_Blocks;
    // A pointer to each row, in the library's pool of the picture.
    JBLOCKARRAY m_RowStarts = nullptr;
};

struct SBlockTurnJob
{
    jpeg_error_mgr m_Errors{};
    std::jmp_buf m_Failed{};
    jpeg_progress_mgr m_Progress{};
    jpeg_destination_mgr m_Destination{};
    std::array<SBlockArray, kMostArrays> m_Arrays;
    int m_ArrayCount = 0;
    void (*m_LibraryRealize)(j_common_ptr) = nullptr;
    CLargeBytes* m_Out = nullptr;
    // The larger buffer the output moves into when it is full.
    CLargeBytes m_Grown;
    char m_Reason[JMSG_LENGTH_MAX] = {};
};

SBlockTurnJob* jobOf(j_common_ptr info)
{
    return static_cast<SBlockTurnJob*>(info->client_data);
}

template <typename Info>
SBlockTurnJob* jobOf(Info* info)
{
    return jobOf(reinterpret_cast<j_common_ptr>(info));
}

[[noreturn]] void onError(j_common_ptr info)
{
    SBlockTurnJob* job = jobOf(info);
    info->err->format_message(info, job->m_Reason);
    std::longjmp(job->m_Failed, 1);
}

[[noreturn]] void failWith(j_common_ptr info, int code)
{
    info->err->msg_code = code;
    onError(info);
}

// A warning is damaged data (a cut file, a bad code): the turn stops there
// instead of writing the grey the library fills in.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        onError(info);
}

void onProgress(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans) {
        SBlockTurnJob* job = jobOf(info);
        std::snprintf(job->m_Reason, sizeof job->m_Reason, "the picture holds more than %d scans", kMostScans);
        std::longjmp(job->m_Failed, 1);
    }
}

// The memory manager's virtual block arrays, replaced by SBlockArray.
jvirt_barray_ptr requestBlocks(j_common_ptr info, int pool, boolean zeroed, JDIMENSION blocksPerRow, JDIMENSION rows,
                               JDIMENSION /*mostAtOnce*/)
{
    SBlockTurnJob* job = jobOf(info);
    if (pool != JPOOL_IMAGE)
        failWith(info, JERR_BAD_POOL_ID);
    if (job->m_ArrayCount == kMostArrays)
        failWith(info, JERR_VIRTUAL_BUG);
    SBlockArray& array = job->m_Arrays[std::size_t(job->m_ArrayCount++)];
    array.m_BlocksPerRow = blocksPerRow;
    array.m_Rows = rows;
    array.m_Zeroed = zeroed != FALSE;
    return reinterpret_cast<jvirt_barray_ptr>(&array);
}

void realizeBlocks(j_common_ptr info)
{
    SBlockTurnJob* job = jobOf(info);
    job->m_LibraryRealize(info);
    for (int i = 0; i < job->m_ArrayCount; ++i) {
        SBlockArray& array = job->m_Arrays[std::size_t(i)];
        if (array.m_RowStarts != nullptr)
            continue;
        const quint64 blocks = quint64(array.m_BlocksPerRow) * array.m_Rows;
        if (blocks == 0 || blocks > quint64(std::numeric_limits<qsizetype>::max()) / sizeof(JBLOCK))
            failWith(info, JERR_WIDTH_OVERFLOW);
        array.m_Blocks = CLargeBytes(qsizetype(blocks * sizeof(JBLOCK)));
        if (array.m_Blocks.isNull())
            failWith(info, JERR_OUT_OF_MEMORY);
        if (array.m_Zeroed)
            std::memset(array.m_Blocks.data(), 0, std::size_t(blocks * sizeof(JBLOCK)));
        array.m_RowStarts =
            static_cast<JBLOCKARRAY>(info->mem->alloc_small(info, JPOOL_IMAGE, sizeof(JBLOCKROW) * array.m_Rows));
        auto* first = reinterpret_cast<JBLOCKROW>(array.m_Blocks.data());
        for (JDIMENSION row = 0; row < array.m_Rows; ++row)
            array.m_RowStarts[row] = first + std::size_t(row) * array.m_BlocksPerRow;
    }
}

JBLOCKARRAY accessBlocks(j_common_ptr info, jvirt_barray_ptr handle, JDIMENSION first, JDIMENSION count,
                         boolean /*writable*/)
{
    auto* array = reinterpret_cast<SBlockArray*>(handle);
    if (array->m_RowStarts == nullptr || first > array->m_Rows || count > array->m_Rows - first)
        failWith(info, JERR_BAD_VIRTUAL_ACCESS);
    return array->m_RowStarts + first;
}

SBlockArray& blocksOf(jvirt_barray_ptr handle)
{
    return *reinterpret_cast<SBlockArray*>(handle);
}

// The output: the caller's buffer, moved into one twice its size whenever
// it is full.
void destinationInit(j_compress_ptr info)
{
    CLargeBytes* out = jobOf(info)->m_Out;
    info->dest->next_output_byte = reinterpret_cast<JOCTET*>(out->data());
    info->dest->free_in_buffer = std::size_t(out->capacity());
}

boolean destinationFull(j_compress_ptr info)
{
    SBlockTurnJob* job = jobOf(info);
    const qsizetype used = job->m_Out->capacity();
    if (used > std::numeric_limits<qsizetype>::max() / 2)
        failWith(reinterpret_cast<j_common_ptr>(info), JERR_OUT_OF_MEMORY);
    job->m_Grown = CLargeBytes(used * 2);
    if (job->m_Grown.isNull())
        failWith(reinterpret_cast<j_common_ptr>(info), JERR_OUT_OF_MEMORY);
    std::memcpy(job->m_Grown.data(), job->m_Out->data(), std::size_t(used));
    *job->m_Out = std::move(job->m_Grown);
    info->dest->next_output_byte = reinterpret_cast<JOCTET*>(job->m_Out->data()) + used;
    info->dest->free_in_buffer = std::size_t(job->m_Out->capacity() - used);
    return TRUE;
}

void destinationTerm(j_compress_ptr info)
{
    CLargeBytes* out = jobOf(info)->m_Out;
    out->setSize(out->capacity() - qsizetype(info->dest->free_in_buffer));
}

// Where each coefficient of a turned block comes from, and its sign: a
// block's frequencies turn with it, and those that the turn mirrors change
// sign at odd frequencies.
struct SBlockMove
{
    std::array<int, DCTSIZE2> from{};
    std::array<JCOEF, DCTSIZE2> sign{};
};

SBlockMove blockMoveFor(int degrees)
{
    SBlockMove move;
    for (int u = 0; u < DCTSIZE; ++u) {
        for (int v = 0; v < DCTSIZE; ++v) {
            const int to = u * DCTSIZE + v;
            // Transposed, then mirrored left to right (90) or top to bottom
            // (270); mirrored both ways (180).
            const bool transposed = degrees == 90 || degrees == 270;
            const bool negated = degrees == 90    ? (v & 1) != 0
                                 : degrees == 270 ? (u & 1) != 0
                                 : degrees == 180 ? ((u + v) & 1) != 0
                                                  : false;
            move.from[std::size_t(to)] = transposed ? v * DCTSIZE + u : to;
            move.sign[std::size_t(to)] = negated ? JCOEF(-1) : JCOEF(1);
        }
    }
    return move;
}

void moveBlock(const SBlockMove& move, const JCOEF* from, JCOEF* to)
{
    for (std::size_t k = 0; k < DCTSIZE2; ++k)
        to[k] = JCOEF(from[move.from[k]] * move.sign[k]);
}

// The turned picture's parameters: its sides, sampling and quantisation
// tables transposed by a quarter turn (a block's frequencies turn with it),
// and a grey picture's sampling made 1 x 1, as libjpeg-turbo's transform
// sets them.
void turnParameters(j_decompress_ptr source, j_compress_ptr target, bool transposed)
{
    if (source->num_components == 1) {
        target->comp_info[0].h_samp_factor = 1;
        target->comp_info[0].v_samp_factor = 1;
    }
    if (!transposed)
        return;
    std::swap(target->image_width, target->image_height);
    for (int c = 0; c < target->num_components; ++c)
        std::swap(target->comp_info[c].h_samp_factor, target->comp_info[c].v_samp_factor);
    for (JQUANT_TBL* table : target->quant_tbl_ptrs) {
        if (table == nullptr)
            continue;
        for (int i = 0; i < DCTSIZE; ++i) {
            for (int j = 0; j < i; ++j)
                std::swap(table->quantval[i * DCTSIZE + j], table->quantval[j * DCTSIZE + i]);
        }
    }
}

// An EXIF block first among the markers: the turned picture writes no JFIF
// marker beside it, and the block's record of the picture's size follows
// the turn.
void followExif(j_decompress_ptr source, j_compress_ptr target)
{
    jpeg_saved_marker_ptr first = source->marker_list;
    if (first == nullptr || first->marker != JPEG_APP0 + 1 || first->data_length < 6
        || std::memcmp(first->data, "Exif\0\0", 6) != 0)
        return;
    target->write_JFIF_header = FALSE;
    if (target->image_width != source->image_width || target->image_height != source->image_height)
        SetExifPictureSize(first->data + 6, first->data_length - 6, target->image_width, target->image_height);
}

bool startsWith(jpeg_saved_marker_ptr marker, const char* name, unsigned length)
{
    return marker->data_length >= length && std::memcmp(marker->data, name, length) == 0;
}

// Every saved marker, less a JFIF or Adobe marker the target writes itself.
void copyMarkers(j_decompress_ptr source, j_compress_ptr target)
{
    for (jpeg_saved_marker_ptr marker = source->marker_list; marker != nullptr; marker = marker->next) {
        if (target->write_JFIF_header && marker->marker == JPEG_APP0 && startsWith(marker, "JFIF\0", 5))
            continue;
        if (target->write_Adobe_marker && marker->marker == JPEG_APP0 + 14 && startsWith(marker, "Adobe", 5))
            continue;
        jpeg_write_marker(target, marker->marker, marker->data, marker->data_length);
    }
}

// The arrays the turned blocks go to, one per component, padded to whole
// MCUs of the turned picture; asked for before the source's blocks are
// read, so that both come to be together.
jvirt_barray_ptr* requestTurnedBlocks(j_decompress_ptr source, bool transposed)
{
    const int components = source->num_components;
    const JDIMENSION width = transposed ? source->image_height : source->image_width;
    const JDIMENSION height = transposed ? source->image_width : source->image_height;
    const int unitWidth = DCTSIZE * (components == 1 ? 1 : transposed ? source->max_v_samp_factor : source->max_h_samp_factor);
    const int unitHeight = DCTSIZE * (components == 1 ? 1 : transposed ? source->max_h_samp_factor : source->max_v_samp_factor);
    const JDIMENSION unitsAcross = (width + JDIMENSION(unitWidth) - 1) / JDIMENSION(unitWidth);
    const JDIMENSION unitsDown = (height + JDIMENSION(unitHeight) - 1) / JDIMENSION(unitHeight);
    auto* arrays = static_cast<jvirt_barray_ptr*>(source->mem->alloc_small(
        reinterpret_cast<j_common_ptr>(source), JPOOL_IMAGE, sizeof(jvirt_barray_ptr) * std::size_t(components)));
    for (int c = 0; c < components; ++c) {
        const jpeg_component_info& component = source->comp_info[c];
        const int across = components == 1 ? 1 : transposed ? component.v_samp_factor : component.h_samp_factor;
        const int down = components == 1 ? 1 : transposed ? component.h_samp_factor : component.v_samp_factor;
        arrays[c] = source->mem->request_virt_barray(reinterpret_cast<j_common_ptr>(source), JPOOL_IMAGE, FALSE,
                                                     unitsAcross * JDIMENSION(across), unitsDown * JDIMENSION(down),
                                                     JDIMENSION(down));
    }
    return arrays;
}

// Moves every block of the source to its place in the turned picture;
// false when an edge the turn mirrors does not end on a whole MCU, which
// would leave blocks behind.
bool turnBlocks(j_decompress_ptr source, j_compress_ptr target, jvirt_barray_ptr* from, jvirt_barray_ptr* to,
                int degrees)
{
    const SBlockMove move = blockMoveFor(degrees);
    for (int c = 0; c < target->num_components; ++c) {
        const jpeg_component_info& component = target->comp_info[c];
        const SBlockArray& before = blocksOf(from[c]);
        SBlockArray& turned = blocksOf(to[c]);
        const JDIMENSION rows = component.height_in_blocks;
        const JDIMENSION columns = component.width_in_blocks;
        if (rows > turned.m_Rows || columns > turned.m_BlocksPerRow)
            return false;
        // The turned picture's blocks that come from whole MCUs of the
        // source, across and down.
        const auto wholeAcross = [&](JDIMENSION sourceSide) {
            return sourceSide / JDIMENSION(target->max_h_samp_factor * DCTSIZE) * JDIMENSION(component.h_samp_factor);
        };
        const auto wholeDown = [&](JDIMENSION sourceSide) {
            return sourceSide / JDIMENSION(target->max_v_samp_factor * DCTSIZE) * JDIMENSION(component.v_samp_factor);
        };
        // Every block of the turned component, from where sourceOf finds it.
        const auto moveEvery = [&](auto sourceOf) {
            for (JDIMENSION y = 0; y < rows; ++y) {
                for (JDIMENSION x = 0; x < columns; ++x)
                    moveBlock(move, sourceOf(y, x), turned.m_RowStarts[y][x]);
            }
        };
        switch (degrees) {
        case 90: {
            // Source row r becomes column across - 1 - r.
            const JDIMENSION across = wholeAcross(source->image_height);
            if (across < columns || across > before.m_Rows || rows > before.m_BlocksPerRow)
                return false;
            moveEvery([&](JDIMENSION y, JDIMENSION x) { return before.m_RowStarts[across - 1 - x][y]; });
            break;
        }
        case 270: {
            // Source column s becomes row down - 1 - s.
            const JDIMENSION down = wholeDown(source->image_width);
            if (down < rows || down > before.m_BlocksPerRow || columns > before.m_Rows)
                return false;
            moveEvery([&](JDIMENSION y, JDIMENSION x) { return before.m_RowStarts[x][down - 1 - y]; });
            break;
        }
        case 180: {
            const JDIMENSION across = wholeAcross(source->image_width);
            const JDIMENSION down = wholeDown(source->image_height);
            if (across < columns || down < rows || across > before.m_BlocksPerRow || down > before.m_Rows)
                return false;
            moveEvery([&](JDIMENSION y, JDIMENSION x) { return before.m_RowStarts[down - 1 - y][across - 1 - x]; });
            break;
        }
        default: {
            if (columns > before.m_BlocksPerRow || rows > before.m_Rows)
                return false;
            for (JDIMENSION y = 0; y < rows; ++y)
                std::memcpy(turned.m_RowStarts[y], before.m_RowStarts[y], sizeof(JBLOCK) * columns);
            break;
        }
        }
    }
    return true;
}

// The steps of TurnJpegBlocks, apart from the frame a library error jumps
// back to.
Q_NEVER_INLINE JpegTurn turnSteps(jpeg_decompress_struct* source, jpeg_compress_struct* target, SBlockTurnJob* job,
                                  const QByteArray& jpeg, int degrees)
{
    const bool transposed = degrees == 90 || degrees == 270;
    jpeg_create_decompress(source);
    job->m_LibraryRealize = source->mem->realize_virt_arrays;
    source->mem->request_virt_barray = &requestBlocks;
    source->mem->realize_virt_arrays = &realizeBlocks;
    source->mem->access_virt_barray = &accessBlocks;
    source->progress = &job->m_Progress;
    jpeg_mem_src(source, reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_save_markers(source, JPEG_COM, 0xFFFF);
    for (int m = 0; m < 16; ++m)
        jpeg_save_markers(source, JPEG_APP0 + m, 0xFFFF);
    jpeg_read_header(source, TRUE);
    jvirt_barray_ptr* turned = requestTurnedBlocks(source, transposed);
    jvirt_barray_ptr* blocks = jpeg_read_coefficients(source);

    jpeg_create_compress(target);
    target->mem->access_virt_barray = &accessBlocks;
    target->dest = &job->m_Destination;
    jpeg_copy_critical_parameters(source, target);
    turnParameters(source, target, transposed);
    followExif(source, target);
    // A progressive picture stays progressive: written sequentially it
    // would grow by a tenth.
    if (source->progressive_mode)
        jpeg_simple_progression(target);
    jpeg_write_coefficients(target, turned);
    copyMarkers(source, target);
    if (!turnBlocks(source, target, blocks, turned, degrees))
        return JpegTurn::NotWhole;
    jpeg_finish_compress(target);
    jpeg_finish_decompress(source);
    return JpegTurn::Turned;
}

JpegTurn turnInJob(jpeg_decompress_struct* source, jpeg_compress_struct* target, SBlockTurnJob* job,
                   const QByteArray& jpeg, int degrees)
{
    if (setjmp(job->m_Failed) != 0)
        return JpegTurn::Failed;
    return turnSteps(source, target, job, jpeg, degrees);
}

} // namespace

JpegTurn TurnJpegBlocks(const QByteArray& jpeg, int degrees, qsizetype roomBytes, CLargeBytes* turned,
                        QString* reason)
{
    *turned = CLargeBytes();
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270)
        return JpegTurn::NotWhole;
    auto job = std::make_unique<SBlockTurnJob>();
    CLargeBytes out(qMax<qsizetype>(roomBytes, 4096));
    if (out.isNull()) {
        if (reason != nullptr)
            *reason = QStringLiteral("There is not enough memory to turn the picture.");
        return JpegTurn::Failed;
    }
    job->m_Out = &out;
    jpeg_decompress_struct source{};
    jpeg_compress_struct target{};
    source.client_data = job.get();
    target.client_data = job.get();
    source.err = jpeg_std_error(&job->m_Errors);
    target.err = &job->m_Errors;
    job->m_Errors.error_exit = &onError;
    job->m_Errors.emit_message = &onMessage;
    job->m_Progress.progress_monitor = &onProgress;
    job->m_Destination.init_destination = &destinationInit;
    job->m_Destination.empty_output_buffer = &destinationFull;
    job->m_Destination.term_destination = &destinationTerm;
    const JpegTurn result = turnInJob(&source, &target, job.get(), jpeg, degrees);
    jpeg_destroy_compress(&target);
    jpeg_destroy_decompress(&source);
    if (result == JpegTurn::Failed && reason != nullptr)
        *reason = QString::fromLocal8Bit(job->m_Reason);
    if (result == JpegTurn::Turned)
        *turned = std::move(out);
    return result;
}
