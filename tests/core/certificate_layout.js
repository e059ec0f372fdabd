// Injected into a copy of the certificate by certificate_print_test.sh and
// run by headless Chromium (--dump-dom): measures the laid-out tables and
// writes what it found into <pre id="layout-check">, one line each:
// "ok ..." or "fault ...". Every table's label column (its first) is as
// wide as the others', and no column is wider than its widest content
// needs in one line: the label columns as wide as the widest label of them
// all. A column narrower than that (its texts wrap) is never too wide. A
// demonstration's mark: its text, whole on the page (the window is A4 at 96
// DPI), across more than half of its height, and its colour dark enough
// on white to read (a contrast of 2.5 at least).
window.addEventListener('load', () => {
  const lines = [];
  const tolerance = 1;  // px
  // The width a cell's content needs in one line (its max-content), the
  // sizer left out: measured in a copy laid out of the flow in the cell.
  const contentWidth = (cell) => {
    const probe = document.createElement('span');
    probe.style.cssText = 'position: absolute; visibility: hidden; white-space: nowrap; left: 0; top: 0';
    for (const node of cell.childNodes) {
      if (node.nodeType === Node.ELEMENT_NODE && node.classList.contains('sizer')) continue;
      probe.appendChild(node.cloneNode(true));
    }
    probe.innerHTML = probe.innerHTML.replace(/<br>/g, ' ');
    cell.appendChild(probe);
    const width = probe.getBoundingClientRect().width;
    cell.removeChild(probe);
    return width;
  };
  const innerWidth = (cell) => {
    const style = getComputedStyle(cell);
    return cell.getBoundingClientRect().width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) -
           parseFloat(style.borderLeftWidth) / 2 - parseFloat(style.borderRightWidth) / 2;
  };
  const tables = [...document.querySelectorAll('table')];
  const labelWidths = tables.map((table) => table.rows[0].cells[0].getBoundingClientRect().width);
  let widestLabel = 0;
  tables.forEach((table) => {
    for (const row of table.rows) widestLabel = Math.max(widestLabel, contentWidth(row.cells[0]));
  });
  tables.forEach((table, index) => {
    const name = `table ${index + 1} (${table.rows[0].cells[0].textContent.split('\n')[0].slice(0, 20) || 'unnamed'})`;
    if (Math.abs(labelWidths[index] - labelWidths[0]) > tolerance) {
      lines.push(`fault ${name}: label column ${labelWidths[index].toFixed(1)} px, the first table's ${labelWidths[0].toFixed(1)} px`);
    }
    const columns = table.rows[0].cells.length;
    for (let column = 0; column < columns; ++column) {
      let needed = 0;
      for (const row of table.rows) {
        if (row.cells.length !== columns) lines.push(`fault ${name}: a row of ${row.cells.length} cells`);
        needed = Math.max(needed, contentWidth(row.cells[column]));
      }
      if (column === 0) needed = widestLabel;
      const width = innerWidth(table.rows[0].cells[column]);
      if (width > needed + tolerance) {
        lines.push(`fault ${name}: column ${column + 1} is ${width.toFixed(1)} px, its content needs ${needed.toFixed(1)} px`);
      }
    }
  });
  lines.push(`ok ${tables.length} tables, label columns ${labelWidths.map((w) => w.toFixed(1)).join(' ')} px`);
  const mark = document.querySelector('.demonstration');
  if (mark) {
    // The mark in the certificate's language, given before this script (English when none is).
    const wanted = typeof wantedMark === 'string' ? wantedMark : 'DEMONSTRATION \u2013 not a calibration of a real device';
    const box = mark.getBoundingClientRect();
    const [r, g, b] = getComputedStyle(mark).color.match(/\d+/g).map(Number);
    const linear = (c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
    const contrast = 1.05 / (0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b) + 0.05);
    const text = mark.textContent.replace(/\s+/g, ' ').trim();
    if (text !== wanted) lines.push(`fault mark: "${text}"`);
    if (box.left < 0 || box.top < 0 || box.right > window.innerWidth || box.bottom > window.innerHeight) {
      lines.push(`fault mark: ${box.left.toFixed(0)} ${box.top.toFixed(0)} ${box.right.toFixed(0)} ${box.bottom.toFixed(0)} ` +
                 `off the page of ${window.innerWidth} x ${window.innerHeight} px`);
    }
    if (box.height < window.innerHeight / 2) lines.push(`fault mark: ${box.height.toFixed(0)} px high, not across the page`);
    if (contrast < 2.5) lines.push(`fault mark: a contrast of ${contrast.toFixed(2)} on white`);
    lines.push(`ok mark ${box.width.toFixed(0)} x ${box.height.toFixed(0)} px, contrast ${contrast.toFixed(2)}`);
  }
  const pre = document.createElement('pre');
  pre.id = 'layout-check';
  pre.textContent = lines.join('\n');
  document.body.appendChild(pre);
});
