-- Starts korvax-lsp for every buffer of the "per" file type (Neovim 0.7 and
-- later). In init.lua:
--   require('korvax').setup({ cmd = { 'korvax-lsp' }, settings = { ['map-size'] = 2 } })
local M = {}
local clients = {} -- root folder -> client id: one server per strategy folder

function M.setup(opts)
  opts = opts or {}
  local cmd = opts.cmd or { 'korvax-lsp' }
  local config = {
    settings = opts.settings,
    expandBlocks = opts.expandBlocks,
    extraFiles = opts.extraFiles,
    constants = opts.constants,
  }
  vim.api.nvim_create_autocmd('FileType', {
    pattern = 'per',
    callback = function(args)
      local file = vim.api.nvim_buf_get_name(args.buf)
      local marker = vim.fn.findfile('korvax.json', vim.fn.fnamemodify(file, ':p:h') .. ';')
      local root = marker ~= '' and vim.fn.fnamemodify(marker, ':p:h') or vim.fn.fnamemodify(file, ':p:h')
      local id = clients[root]
      if not id or not vim.lsp.get_client_by_id(id) then
        id = vim.lsp.start_client({ name = 'korvax', cmd = cmd, root_dir = root, init_options = config })
        clients[root] = id
      end
      if id then vim.lsp.buf_attach_client(args.buf, id) end
    end,
  })
end

return M
